/*
 * Chooses WebKit's CPU painting through the environment when no GPU render node is found.
 */
#include "shell/web_view_rendering.h"

#include <glib.h>

#include "shell/painting.h"

namespace zorv::shell {

void paint_on_cpu_without_gpu() {
  if (!has_gpu_render_node()) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

}  // namespace zorv::shell
