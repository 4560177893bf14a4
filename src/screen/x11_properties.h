#pragma once
// Reading window properties with Xlib.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace zorv::screen {

struct WindowProperty {
  Atom type = None;  // None: the window has no such property
  int format = 0;
  std::string bytes;                 // format 8
  std::vector<unsigned long> items;  // format 32 (Xlib hands these over as C longs)
};

// nullopt when the server refused the request (typically: the window is gone).
std::optional<WindowProperty> read_property(Display* display, Window window, Atom property);

// Text of a property in UTF-8, converting Latin-1 STRING and COMPOUND_TEXT. nullopt when the
// property is absent, of another type or not valid text.
std::optional<std::string> property_text(Display* display, const WindowProperty& property);

std::string latin1_to_utf8(const std::string& text);

}  // namespace zorv::screen
