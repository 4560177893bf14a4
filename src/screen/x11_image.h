#pragma once
#include <X11/Xlib.h>

#include "screen/image.h"

namespace zorv::screen {

struct ChannelMasks {
  unsigned long red = 0;
  unsigned long green = 0;
  unsigned long blue = 0;
};

// RGBA (alpha 255) from a ZPixmap image of a TrueColor drawable. The masks come from the
// drawable's visual: images read from a pixmap carry none of their own.
RgbaImage rgba_from_ximage(XImage* image, const ChannelMasks& masks);

}  // namespace zorv::screen
