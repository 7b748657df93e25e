#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// The full-width, 120 px logo area of the forms: a cloud-upload icon over its text until a picture is picked,
// then the picture scaled to fit, clipped to rounded corners. A click runs pick().
class OnboardingLogoBox : public QWidget {
    Q_OBJECT
public:
    // A logo file larger than this is sent as a smaller JPEG copy (made on a worker thread), never as picked.
    static constexpr qint64 kMaxLogoBytes = 2LL * 1024 * 1024;
    static constexpr int kLogoLongestSide = 1024;

    explicit OnboardingLogoBox(QWidget* parent = nullptr);
    // Removes the box's own smaller copy, if it made one.
    ~OnboardingLogoBox() override;

    void setPlaceholder(const QString& text);
    // Empty until a file was picked.
    const QString& logoPath() const { return m_path; }
    void setLogoPath(const QString& path);

    // One image through the platform's file dialog; a cancelled dialog keeps the previous logo, and a box that
    // closed meanwhile takes nothing. A file over kMaxLogoBytes becomes a JPEG copy (quality 80, longest side
    // kLogoLongestSide, same base name) in a folder of the box's own; one that cannot be made small enough is
    // refused with a red message and the previous logo stays. The copy, with its folder, lasts as long as the box
    // shows it: a failed request can be sent again with it, and it goes when another logo takes its place or the
    // form closes.
    QCoro::Task<void> pick();
    // The refusal text of a logo that cannot be made small enough.
    static QString tooLargeText();

    QSize sizeHint() const override { return {400, 120}; }

signals:
    void logoChanged(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<std::optional<QString>> sendableCopy(QString picked);

    QString m_placeholder;
    QString m_path;
    // The smaller copy this box made, while it shows it.
    QString m_ownCopy;
    QImage m_image;
};
