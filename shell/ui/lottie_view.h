#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class QTimer;
class VectorAnimation;

// Plays one of the app's vector animations (assets/animations/*.json) at the widget's size, looping or once.
//   auto* scanning = new LottieView(QStringLiteral("animations/satellite_searching.json"), 180, this);
//   auto* done = new LottieView(QStringLiteral("animations/success_check.json"), 100, this, /*loop=*/false);
class LottieView : public QWidget {
    Q_OBJECT
public:
    // file: a path in the asset folder (with or without the leading "assets/") or an absolute path.
    LottieView(const QString& file, int size, QWidget* parent = nullptr, bool loop = true);
    ~LottieView() override;

    bool isLoaded() const { return m_animation != nullptr; }
    int frameCount() const;
    double frameRate() const;
    int currentFrame() const { return m_frame; }
    // Shows one frame and stops (for still pictures and screenshots).
    void showFrame(int frame);
    void play();
    void stop();

signals:
    // A view that plays once has shown its last frame.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void advance();
    void render();

    std::unique_ptr<VectorAnimation> m_animation;
    bool m_loop;
    int m_frame = 0;
    bool m_stopped = false;
    QImage m_image;
    QTimer* m_timer;
};
