#pragma once
// Which edge or corner of an undecorated window a point is on, for resizing by the border the
// window manager does not draw for it.
#include <optional>

namespace zorv::shell {

enum class ResizeEdge { NorthWest, North, NorthEast, West, East, SouthWest, South, SouthEast };

struct ResizeBorder {
  int thickness = 5;  // pixels inside each edge that begin a resize
  int corner = 16;    // along an edge, this close to the next edge counts as the corner
};

// `x`, `y` relative to the window's top-left corner; nothing when the point is inside the border.
std::optional<ResizeEdge> resize_edge_at(int x, int y, int width, int height, ResizeBorder border = {});

}  // namespace zorv::shell
