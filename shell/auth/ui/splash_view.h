#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QVariantAnimation;

// Draws the splash page; holds no state of the sequence. Three layers: the start picture (or a drawn backdrop
// when no picture loads), the pulsing glow, and the bottom panel with the progress bar and status text, or the
// error card with Retry.
class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(QWidget* parent = nullptr);

    void setFade(double fade);
    void setPictureScale(double scale);
    void setGlowScale(double scale);
    // A new text cross-fades in over 250 ms.
    void setStatusText(const QString& text);
    // Each new value is reached in 350 ms.
    void setProgress(double progress);
    void setError(bool hasError, const QString& errorText);
    void setArabic(bool arabic);
    void setRetryAction(std::function<void()> retry);

    QString statusText() const { return m_status; }
    double progress() const { return m_progress; }
    double shownProgress() const { return m_shownProgress; }
    bool hasError() const { return m_hasError; }
    // True when neither start picture could be loaded and the backdrop is drawn.
    bool drawsBackdrop() const { return m_picture.isNull(); }
    // The error card is made when first shown or asked for: the first frame and a start without failure need
    // none of it.
    QPushButton* retryButton();
    QLabel* errorTitle();
    QLabel* errorLabel();
    QString backdropTagline() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintPicture(QPainter& painter);
    void paintBackdrop(QPainter& painter);
    void paintGlow(QPainter& painter);
    void paintProgress(QPainter& painter);
    void ensureErrorCard();
    void placeErrorCard();
    void retranslate();
    void retranslateErrorCard();

    QImage m_picture;
    // Watches for the picture while it is still to come; gone once the picture is taken up.
    QTimer* m_picturePoll = nullptr;
    double m_fade = 0.0;
    double m_pictureScale = 0.92;
    double m_glowScale = 0.85;
    QString m_status;
    QString m_previousStatus;
    double m_statusBlend = 1.0;
    double m_progress = 0.15;
    double m_shownProgress = 0.15;
    bool m_hasError = false;
    bool m_arabic = false;
    std::function<void()> m_retryAction;

    QVariantAnimation* m_progressAnimation;
    QVariantAnimation* m_statusAnimation;
    QFrame* m_errorCard = nullptr;
    QLabel* m_errorTitle = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_retry = nullptr;
};
