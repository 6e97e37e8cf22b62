#pragma once
// PNG files of RGBA8 pixels (libpng).

#include <string>

#include "platform/render/renderer.h"

namespace platform {

// False, with `error` naming the file and the fault, when it cannot write.
bool WritePng(const std::string& path, const PixelImage& image, std::string* error);
// False, with `error` set, for a missing or malformed file.
bool ReadPng(const std::string& path, PixelImage& image, std::string* error);

}  // namespace platform
