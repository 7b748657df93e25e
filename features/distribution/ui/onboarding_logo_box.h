#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

// The full-width, 120 px logo area of the forms: a cloud-upload icon over its text until a picture is picked,
// then the picture scaled to fit, clipped to rounded corners. A click runs pick().
class OnboardingLogoBox : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingLogoBox(QWidget* parent = nullptr);

    void setPlaceholder(const QString& text);
    // Empty until a file was picked.
    const QString& logoPath() const { return m_path; }
    void setLogoPath(const QString& path);

    // One image through the platform's file dialog; a cancelled dialog keeps the previous logo, and a box that
    // closed meanwhile takes nothing.
    QCoro::Task<void> pick();

    QSize sizeHint() const override { return {400, 120}; }

signals:
    void logoChanged(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_placeholder;
    QString m_path;
    QImage m_image;
};
