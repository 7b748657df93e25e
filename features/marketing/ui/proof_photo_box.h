#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// The visit report's photo box: a prompt to tap while empty, the photo filling the box with a small remove
// button once one is attached.
class ProofPhotoBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 160;

    explicit ProofPhotoBox(QWidget* parent = nullptr);

    void setPhoto(const QString& path);
    void clearPhoto();
    bool hasPhoto() const { return !m_photo.isNull(); }
    void setPrompt(const QString& text);
    QToolButton* removeButton() const { return m_remove; }
    QLabel* promptLabel() const { return m_prompt; }

signals:
    void tapped();
    void removeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeRemove();

    QPixmap m_photo;
    QLabel* m_icon;
    QLabel* m_prompt;
    QToolButton* m_remove;
};
