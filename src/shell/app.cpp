#include "shell/app.h"

#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "shell/app_impl.h"
#include "shell/app_paths.h"
#include "shell/bridge_call.h"
#include "shell/bridge_script.h"
#include "shell/main_loop.h"
#include "shell/navigation_policy.h"
#include "shell/page_calls.h"
#include "shell/page_recovery.h"
#include "shell/script_dialogs.h"
#include "shell/web_view_memory.h"
#include "shell/web_view_rendering.h"
#include "shell/window_resize_border.h"

namespace zorv::shell {
namespace {

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* impl = static_cast<App::Impl*>(data);
  if (is_page_call(request) && webkit_uri_scheme_request_get_web_view(request) == impl->view) {
    auto reply = make_call_reply(request, impl->app);
    auto text = read_call_text(request);
    if (!text) return reply->send(fail("malformed call"));
    return impl->handle_message(*text, reply);
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  const auto key = impl->config.assets.resolve(path ? path : "/");
  auto asset = key ? impl->prefetched.take(*key) : std::nullopt;
  if (key && !asset) asset = impl->config.assets.load(*key);
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found: %s", path ? path : "");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  finish_with_body(request, std::move(asset->first), asset->second, impl->csp);
}

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<App::Impl*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* impl = static_cast<App::Impl*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, impl->config.product_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), impl);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<App::Impl*>(data)->app.quit(0);
  return TRUE;
}

void on_view_close(WebKitWebView*, gpointer data) { static_cast<App::Impl*>(data)->app.quit(0); }

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* impl = static_cast<App::Impl*>(data);
  if (impl->window) {
    impl->window->maximized = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
    impl->window->minimized = event->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
    impl->window->fullscreen = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
  }
  return FALSE;
}

gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* impl = static_cast<App::Impl*>(data);
  if (impl->window) impl->window->remember_press(event);
  return FALSE;
}

// A new document starts with no listeners and no channels: what the previous one registered
// (event listeners, hotkeys sending to its channel ids) must not reach the new one.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* impl = static_cast<App::Impl*>(data);
  impl->events.forget_page();
  impl->global_shortcuts.reset();
}

gboolean on_ready(gpointer data) {
  auto* impl = static_cast<App::Impl*>(data);
  if (impl->setup_hook) {
    impl->setup_result = impl->setup_hook(impl->app);
    if (!impl->setup_result) {
      impl->exit_code = 1;
      gtk_main_quit();
    }
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

App::Impl::Impl(App& owner, AppConfig cfg, AppOptions opts)
    : app(owner),
      config(std::move(cfg)),
      options(opts),
      csp(build_csp(config.csp_directives, config.deployment)),
      main_thread(std::this_thread::get_id()),
      events([this](int delay_ms) { post_to_main_after(delay_ms, [this] { events.flush(); }); },
             [this](const std::string& batch) { deliver_batch(batch); }),
      tray(TrayActions{[this] {
                         if (!window) return;
                         // Each step is tried whatever the one before answered.
                         (void)window->unminimize();
                         (void)window->show();
                         (void)window->focus();
                       },
                       [this](int code) { app.quit(code); }}) {
  stores = std::make_unique<StoreRegistry>(
      app_data_dir(), [](int ms, std::function<void()> task) { post_to_main_after(ms, std::move(task)); });
}

std::string App::Impl::bridge_script() const {
  std::string script = bridge_script_source();
  const std::pair<std::string, std::string> values[] = {
      {"__ZORV_SETTINGS__", config.deployment.dump()},
      {"__ZORV_CALL_URL__", nlohmann::json(std::string(kPageOrigin) + kCallPath).dump()},
      {"__ZORV_CALL_HEADER__", nlohmann::json(kCallHeader).dump()},
  };
  for (const auto& [marker, value] : values)
    if (auto at = script.find(marker); at != std::string::npos) script.replace(at, marker.size(), value);
  return script;
}

void App::Impl::build_web_view() {
  const auto data_dir = app_data_dir() / "webview";
  const auto cache_dir = app_data_dir() / "webview-cache";
  paint_on_cpu_without_gpu();
  return_freed_memory_in_web_processes();
  optimize_only_hot_script_in_web_processes();
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  webkit_web_context_register_uri_scheme(context, kScheme, on_scheme_request, this, nullptr);

  if (options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), this);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string script = bridge_script();
  // Only our own page gets the bridge; any other address loaded into the view never sees it.
  const std::string own_pages = std::string(kPageOrigin) + "/*";
  const gchar* const allow[] = {own_pages.c_str(), nullptr};
  WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);

  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                      "is-controlled-by-automation", options.automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, g_getenv("ZORV_DEVTOOLS") != nullptr);
  collect_garbage_on_engine_timers(settings);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, g_getenv("ZORV_CONSOLE") != nullptr);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  if (config.window.transparent) {
    GdkRGBA clear = {0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
  }
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_button_press), this);
  install_navigation_policy(*this);
  install_page_recovery(*this);
}

void App::Impl::build_window() {
  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* w = GTK_WINDOW(top);
  gtk_window_set_title(w, config.window.title.c_str());
  gtk_window_set_default_size(w, config.window.width, config.window.height);
  gtk_window_set_decorated(w, config.window.decorations);
  gtk_window_set_resizable(w, config.window.resizable);
  gtk_window_set_keep_above(w, config.window.always_on_top);
  gtk_window_set_skip_taskbar_hint(w, config.window.skip_taskbar);
  gtk_window_set_role(w, config.window.label.c_str());
  if (!config.window_icon_png.empty()) {
    GInputStream* in = g_memory_input_stream_new_from_data(config.window_icon_png.data(),
                                                           static_cast<gssize>(config.window_icon_png.size()), nullptr);
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_stream(in, nullptr, nullptr)) {
      gtk_window_set_icon(w, icon);
      g_object_unref(icon);
    }
    g_object_unref(in);
  }
  if (config.window.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(top);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(top, rgba);
    gtk_widget_set_app_paintable(top, TRUE);
  }
  GtkWidget* content = GTK_WIDGET(view);
  // Without the window manager's frame the window brings its own resize border.
  if (config.window.resizable && !config.window.decorations) content = with_resize_border(w, content);
  gtk_container_add(GTK_CONTAINER(top), content);
  g_signal_connect(top, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(top, "window-state-event", G_CALLBACK(on_window_state), this);
  window = std::make_unique<MainWindow>(*this, top, view);
  answer_script_dialogs(view, w, [this] { return tray.language(); });

  // The remembered size, position and maximised state, when there are any.
  if (auto saved = load_window_state(app_config_dir() / kWindowStateFile, config.window.label)) {
    gtk_window_resize(w, saved->width, saved->height);
    gtk_window_move(w, saved->x, saved->y);
    if (saved->maximized) gtk_window_maximize(w);
  } else if (config.window.maximized) {
    gtk_window_maximize(w);
  }
  gtk_widget_show_all(content);
  if (config.window.visible) {
    gtk_widget_show(top);
    if (config.window.focus) gtk_window_present(w);
  }
  webkit_web_view_load_uri(view, start_url().c_str());
}

std::string App::Impl::start_url() const { return std::string(kPageOrigin) + "/" + config.window.url; }

void App::Impl::deliver_batch(const std::string& batch_json) {
  if (!view) return;
  // One constant function with the batch as its argument: a new script per batch would make the
  // engine compile and keep each one, payload included (a segment's audio is ~100 KB of text).
  static constexpr char kDeliver[] = "window.__ZORV__&&window.__ZORV__._deliver(JSON.parse(batch));";
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  g_variant_dict_insert_value(&dict, "batch", g_variant_new_string(batch_json.c_str()));
  // The view does not take the arguments' floating reference: sunk and released here, or every
  // batch (a segment's audio among them) would stay in the program's memory for good.
  GVariant* arguments = g_variant_ref_sink(g_variant_dict_end(&dict));
  webkit_web_view_call_async_javascript_function(view, kDeliver, -1, arguments, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr);
  g_variant_unref(arguments);
}

void App::Impl::handle_message(const std::string& text, ReplyPtr reply) {
  // Only the embedded page may call anything: the message itself carries no origin, so the
  // address the view shows decides.
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  const bool embedded = uri && std::string(uri).starts_with(std::string(kPageOrigin) + "/");
  auto call = parse_page_call(text);
  if (!call) {
    reply->send(fail(call.error()));
    return;
  }
  const std::string& name = call.value().name;
  if (!embedded) {
    reply->send(fail(not_allowed_message(name)));
    return;
  }
  run_guarded(reply, [&] {
    if (name.starts_with("plugin:")) {
      if (!config.capabilities.allows({window ? window->label() : "", embedded}, name)) {
        reply->send(fail(not_allowed_message(name)));
        return;
      }
      handle_plugin(name, call.value().args, reply);
      return;
    }
    Call own{name, std::move(call.value().args), reply, window.get()};
    if (!command_handler || !command_handler(app, own)) reply->send(fail(not_found_message(name)));
  });
}

void App::Impl::save_state_and_stores() {
  stores->flush_all();
  if (window) save_window_state(app_config_dir() / kWindowStateFile, window->label(), window->geometry());
}

App::App(AppConfig config, AppOptions options) : impl_(std::make_unique<Impl>(*this, std::move(config), options)) {}

App::~App() = default;

bool App::Impl::has_plugin(const std::string& identifier) const {
  return std::find(plugins.begin(), plugins.end(), identifier) != plugins.end();
}

void App::register_plugin(const std::string& identifier) {
  if (!impl_->has_plugin(identifier)) impl_->plugins.push_back(identifier);
}
void App::set_command_handler(CommandHandler handler) { impl_->command_handler = std::move(handler); }
void App::set_setup_hook(std::function<Result<void>(App&)> hook) { impl_->setup_hook = std::move(hook); }
void App::set_page_lost_hook(std::function<void()> hook) { impl_->page_lost_hook = std::move(hook); }

Result<int> App::run() {
  for (const char* plugin : kBuiltInPlugins) register_plugin(plugin);
  impl_->build_web_view();
  impl_->build_window();
  g_idle_add(on_ready, impl_.get());
  // A polite stop from the session or a terminal quits like the tray's "quit": state is saved.
  auto on_signal = [](gpointer self) -> gboolean {
    static_cast<App*>(self)->quit(0);
    return G_SOURCE_CONTINUE;
  };
  g_unix_signal_add(SIGTERM, on_signal, this);
  g_unix_signal_add(SIGINT, on_signal, this);
  gtk_main();
  impl_->runtime.abandon();
  if (!impl_->setup_result) return fail(impl_->setup_result.error());
  return impl_->exit_code;
}

void App::quit(int code) {
  run_on_main([this, code] {
    if (impl_->quitting) return;
    impl_->quitting = true;
    impl_->exit_code = code;
    impl_->save_state_and_stores();
    gtk_main_quit();
  });
}

const AppConfig& App::config() const { return impl_->config; }
EventHub& App::events() { return impl_->events; }
Runtime& App::runtime() { return impl_->runtime; }
TrayController& App::tray() { return impl_->tray; }
AppWindow* App::main_window() { return impl_->window.get(); }

void App::run_on_main(std::function<void()> task) {
  if (impl_->on_main_thread())
    task();
  else
    post_to_main(std::move(task));
}

void App::run_on_main_sync(const std::function<void()>& task) {
  if (impl_->on_main_thread()) {
    task();
    return;
  }
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  post_to_main([&] {
    task();
    std::lock_guard lock(m);
    done = true;
    cv.notify_one();
  });
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return done; });
}

}  // namespace zorv::shell
