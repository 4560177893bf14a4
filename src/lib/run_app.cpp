#include "lib/run_app.h"

#include <gtk/gtk.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "lib/dispatcher.h"
#include "lib/program_commands.h"
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/app_paths.h"

namespace zorv {
namespace {

constexpr size_t kContextStack = 8 * 1024 * 1024;

[[noreturn]] void fatal(const std::string& message, int status = 101) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  _exit(status);
}

// Builds the generated context on a thread of its own with an 8 MiB stack, as the configuration
// parsing and asset table may need more stack than a default thread offers.
shell::AppConfig build_context() {
  struct Job {
    Result<shell::AppConfig> config = fail("the context was not built");
  } job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  const int rc = pthread_create(
      &thread, &attr,
      [](void* data) -> void* {
        auto* j = static_cast<Job*>(data);
        pthread_setname_np(pthread_self(), "create-context");
        j->config = shell::build_embedded_app_config();
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  if (!job.config) fatal("the generated context failed during creation: " + job.config.error(), 101);
  return std::move(job.config).value();
}

// The tray needs its image as a file.
std::string write_tray_icon(const std::string& png) {
  std::filesystem::path folder;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    folder = runtime;
  else
    folder = std::filesystem::temp_directory_path();
  folder /= std::string(kAppIdentifier) + "-" + std::to_string(getpid());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto path = folder / "tray-icon.png";
  std::ofstream(path, std::ios::binary) << png;
  return path.string();
}

}  // namespace

int run_app(int argc, char** argv) {
  shell::remember_command_line(argc, argv);
  shell::AppOptions options;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;

  if (!gtk_init_check(&argc, &argv)) fatal("running the application failed: cannot open the display");

  shell::App app(build_context(), options);
  // The program's plugins, registered in this order; the framework's built-in ones follow them.
  for (const char* plugin : {"window-state", "opener", "store", "global-shortcut", "updater", "process"})
    app.register_plugin(plugin);

  std::string icon_path = write_tray_icon(app.config().window_icon_png);
  app.set_setup_hook([icon_path](shell::App& a) -> Result<void> {
    auto factory = shell::make_desktop_tray_factory();
    if (auto tray = a.tray().setup(*factory, icon_path); !tray) return fail(tray.error());
    return {};
  });

  ProgramCommands bodies(app);
  // A page whose web process died took its listening state along; the reloaded one starts
  // "not listening", so the capture it started ends as if it had pressed stop.
  app.set_page_lost_hook([&bodies] {
    if (auto stopped = bodies.stop_capture(); !stopped)
      std::fprintf(stderr, "could not stop capture for the lost page: %s\n", stopped.error().c_str());
  });
  TaskRunner tasks{[&app](std::function<void()> task) { app.runtime().spawn(std::move(task)); },
                   [&app](std::function<void()> work) { return app.runtime().run_blocking(std::move(work)); }};
  app.set_command_handler([&bodies, &tasks](shell::App&, shell::Call& call) {
    return invoke_dispatch(call.name, call.args, call.reply, call.window, bodies, tasks);
  });

  const auto code = app.run();
  if (!code) fatal("running the application failed: " + code.error());
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(icon_path).parent_path(), ec);
  return code.value();
}

}  // namespace zorv
