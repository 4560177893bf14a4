#include "screen/x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "shell/utf8.h"

namespace zorv::screen {

std::optional<WindowProperty> read_property(Display* display, Window window, Atom property) {
  // Window lists and titles are small; 4 Mi units (16 MiB) is far beyond any of them.
  constexpr long kMaxUnits = 1L << 22;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, kMaxUnits, False, AnyPropertyType, &type, &format, &count,
                         &remaining, &data) != Success) {
    return std::nullopt;
  }
  WindowProperty result;
  result.type = type;
  result.format = format;
  if (format == 8) {
    result.bytes.assign(reinterpret_cast<const char*>(data), count);
  } else if (format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    result.items.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return result;
}

std::string latin1_to_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> property_text(Display* display, const WindowProperty& property) {
  if (property.type == None || property.format != 8) return std::nullopt;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (property.type == utf8) {
    if (!is_valid_utf8(property.bytes)) return std::nullopt;
    return property.bytes;
  }
  if (property.type == XA_STRING) return latin1_to_utf8(property.bytes);
  if (property.type != XInternAtom(display, "COMPOUND_TEXT", False)) return std::nullopt;

  XTextProperty text{};
  text.value = reinterpret_cast<unsigned char*>(const_cast<char*>(property.bytes.data()));
  text.encoding = property.type;
  text.format = 8;
  text.nitems = property.bytes.size();
  char** list = nullptr;
  int count = 0;
  if (Xutf8TextPropertyToTextList(display, &text, &list, &count) < Success || !list) return std::nullopt;
  std::string joined;
  for (int i = 0; i < count; ++i) joined += list[i];
  XFreeStringList(list);
  if (!is_valid_utf8(joined)) return std::nullopt;
  return joined;
}

}  // namespace zorv::screen
