#include "shell/main_loop.h"

#include <glib.h>

#include <memory>

namespace zorv::shell {
namespace {

gboolean run_task(gpointer data) {
  std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
  (*task)();
  return G_SOURCE_REMOVE;
}

}  // namespace

void post_to_main(std::function<void()> task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)), nullptr);
}

void post_to_main_after(int delay_ms, std::function<void()> task) {
  if (delay_ms <= 0) return post_to_main(std::move(task));
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay_ms), run_task,
                     new std::function<void()>(std::move(task)), nullptr);
}

}  // namespace zorv::shell
