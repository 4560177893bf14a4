#pragma once
// Rendering settings of the web view, set before its web process starts.

namespace zorv::shell {

// Without a GPU, Skia's GPU painting runs on the software rasteriser: every shader compiled by
// LLVM and every tile a texture in ordinary memory. Painting on the CPU then starts faster and
// holds less memory. Call before the first web process starts; a choice in the environment stays.
void paint_on_cpu_without_gpu();

}  // namespace zorv::shell
