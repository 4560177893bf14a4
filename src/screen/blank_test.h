#pragma once
#include "screen/image.h"

namespace zorv::screen {

// True when the picture is empty or every pixel of a ~200x200 sampling grid is within 3 of the
// top-left pixel on red, green and blue: such a picture is what a protected or unpainted
// window gives, and is useless to send on.
bool is_blank_image(const RgbaImage& image);

}  // namespace zorv::screen
