#pragma once

#include <QFont>
#include <QWidget>

#include <memory>
#include <vector>

class QTextLayout;

// Text wrapped over at most a given number of lines, the last one cut with an ellipsis when the text goes on.
// Its height follows its width, so it sits in a layout like a word-wrapping QLabel. Text direction follows the
// text itself, alignment the widget's layout direction.
//   auto* notes = new ElidedLabel(2); notes->setText(record.notes);
// The lines are laid out and shaped once per text, font and width and kept for the repaints and size questions
// that follow: a page full of labels repaints without shaping its text again.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(int maxLines = 1, QWidget* parent = nullptr);
    ~ElidedLabel() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(QColor color);
    // Horizontal placement of the lines: the leading edge unless told otherwise (Qt::AlignHCenter).
    void setAlignment(Qt::Alignment alignment);
    int maxLines() const { return m_maxLines; }
    // The lines as drawn at the current width (the last one with its ellipsis when cut).
    QStringList shownLines() const;
    bool isElided() const;
    // How many times the text has been broken into lines so far (each a new text, font or width).
    int layoutsMade() const { return m_layoutsMade; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        int width = 0;
        QStringList lines;
        bool elided = false;
        // Each line shaped for painting, made on its first paint.
        std::vector<std::shared_ptr<QTextLayout>> shaped;
    };
    Layout& layoutFor(int width) const;
    void dropLayouts() const;

    QString m_text;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeading;
    int m_maxLines;
    // A few widths at once: a layout asks the height for more than one width before it settles.
    mutable std::vector<Layout> m_layouts;
    mutable QFont m_layoutFont;
    mutable int m_lineSpacing = -1;
    mutable int m_naturalWidth = -1;
    mutable int m_layoutsMade = 0;
};
