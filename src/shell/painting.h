#pragma once
// How the web process paints, chosen before it starts.
#include <filesystem>

namespace zorv::shell {

// Whether `dri` (the kernel's DRM device folder) holds a render node, the device a GPU driver
// draws through. Without one, OpenGL is Mesa's software rasteriser.
bool has_gpu_render_node(const std::filesystem::path& dri = "/dev/dri");

}  // namespace zorv::shell
