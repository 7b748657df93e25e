#pragma once

#include "core/platform/service_library.h"

#include <memory>

// The animation in a Lottie file, drawn by rlottie; none when the file cannot be read.
std::unique_ptr<VectorAnimation> loadLottieAnimation(const QString& path);
