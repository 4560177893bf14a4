// Where the web view paints on the CPU: only where no GPU can draw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/painting.h"

namespace zorv::shell {
namespace {

TEST(Painting, OnlyARenderNodeCountsAsAGpu) {
  const auto root = std::filesystem::temp_directory_path() / ("zorv-dri-" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    std::vector<const char*> entries;  // nothing at all: the folder does not exist
    bool gpu;
  };
  const Case cases[] = {
      {"no DRM folder (a container, a virtual machine without a GPU)", {}, false},
      {"a display controller without a render node", {"card0", "by-path"}, false},
      {"a GPU", {"card0", "renderD128"}, true},
      {"a second GPU only", {"card1", "renderD129"}, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(root);
    for (const char* entry : c.entries) {
      std::filesystem::create_directories(root);
      std::ofstream(root / entry).put('\0');
    }
    EXPECT_EQ(has_gpu_render_node(root), c.gpu) << c.name;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zorv::shell
