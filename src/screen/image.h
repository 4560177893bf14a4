#pragma once
// Pictures and screen geometry in physical pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::screen {

// 8-bit RGBA, rows top to bottom, no padding between rows.
struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct PointF {
  double x = 0;
  double y = 0;
};

struct Size {
  uint32_t width = 0;
  uint32_t height = 0;
};

struct Monitor {
  std::string name;
  int x = 0;
  int y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool primary = false;

  bool contains(Point p) const {
    return int64_t{p.x} >= x && int64_t{p.x} < int64_t{x} + width && int64_t{p.y} >= y &&
           int64_t{p.y} < int64_t{y} + height;
  }
};

}  // namespace zorv::screen
