#include "resize_edge.h"

namespace zorv::shell {

std::optional<ResizeEdge> resize_edge_at(int x, int y, int width, int height, ResizeBorder border) {
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const bool left = x < border.thickness, right = x >= width - border.thickness;
  const bool top = y < border.thickness, bottom = y >= height - border.thickness;
  if (!left && !right && !top && !bottom) return std::nullopt;
  // Near a corner along any edge: the corner, so diagonal resizing is easy to hit.
  const bool near_left = x < border.corner, near_right = x >= width - border.corner;
  const bool near_top = y < border.corner, near_bottom = y >= height - border.corner;
  if ((top || left) && near_top && near_left) return ResizeEdge::NorthWest;
  if ((top || right) && near_top && near_right) return ResizeEdge::NorthEast;
  if ((bottom || left) && near_bottom && near_left) return ResizeEdge::SouthWest;
  if ((bottom || right) && near_bottom && near_right) return ResizeEdge::SouthEast;
  if (top) return ResizeEdge::North;
  if (bottom) return ResizeEdge::South;
  return left ? ResizeEdge::West : ResizeEdge::East;
}

}  // namespace zorv::shell
