/*
 * Holds the process's one picture taker in a function-local static, null until install sets it.
 */
#include "core/platform/image_picker.h"

namespace {
std::shared_ptr<ImagePicker>& imagePickerSlot() {
    static std::shared_ptr<ImagePicker> installed;
    return installed;
}
}  // namespace

std::shared_ptr<ImagePicker> ImagePicker::installed() { return imagePickerSlot(); }

void ImagePicker::install(std::shared_ptr<ImagePicker> picker) { imagePickerSlot() = std::move(picker); }
