/*
 * Looks for a name starting with "renderD"; a folder that cannot be opened counts as having none.
 */
#include "shell/painting.h"

namespace zorv::shell {

bool has_gpu_render_node(const std::filesystem::path& dri) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dri, ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

}  // namespace zorv::shell
