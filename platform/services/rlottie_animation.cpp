/*
 * Adapts an rlottie animation to VectorAnimation: loadLottieAnimation loads the file and wraps the
 * result, and render draws one frame per call straight into the caller's image.
 */
#include "platform/services/rlottie_animation.h"

#include <rlottie.h>

namespace {

class RlottieAnimation : public VectorAnimation {
  public:
    explicit RlottieAnimation(std::unique_ptr<rlottie::Animation> animation) : m_animation(std::move(animation)) {}

    int frameCount() const override { return static_cast<int>(m_animation->totalFrame()); }
    double frameRate() const override { return m_animation->frameRate(); }
    void render(int frame, QImage& image) override {
        // rlottie writes 32-bit pixels into the image's own memory, so the image needs a 32-bit
        // format; bits() first detaches an image that shares its pixels with a copy.
        rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), static_cast<size_t>(image.width()),
                                 static_cast<size_t>(image.height()), static_cast<size_t>(image.bytesPerLine()));
        m_animation->renderSync(static_cast<size_t>(frame), surface);
    }

  private:
    std::unique_ptr<rlottie::Animation> m_animation;
};

}  // namespace

std::unique_ptr<VectorAnimation> loadLottieAnimation(const QString& path) {
    std::unique_ptr<rlottie::Animation> animation = rlottie::Animation::loadFromFile(path.toStdString());
    if (!animation) return nullptr;
    return std::make_unique<RlottieAnimation>(std::move(animation));
}
