#pragma once

#include <QWidget>

// Text wrapped over at most a given number of lines, the last one cut with an ellipsis when the text goes on.
// Its height follows its width, so it sits in a layout like a word-wrapping QLabel. Text direction follows the
// text itself, alignment the widget's layout direction.
//   auto* notes = new ElidedLabel(2); notes->setText(record.notes);
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(int maxLines = 1, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(QColor color);
    // Horizontal placement of the lines: the leading edge unless told otherwise (Qt::AlignHCenter).
    void setAlignment(Qt::Alignment alignment);
    int maxLines() const { return m_maxLines; }
    // The lines as drawn at the current width (the last one with its ellipsis when cut).
    QStringList shownLines() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QStringList lines;
        bool elided = false;
    };
    Layout layoutFor(int width) const;

    QString m_text;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeading;
    int m_maxLines;
};
