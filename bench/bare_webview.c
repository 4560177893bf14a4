/* The start-up and memory anchor: a bare WebKitGTK window set up the way the program sets up
 * its own (website data folders, custom "zorv" scheme with a content security policy, a user
 * script, transparent undecorated 400 x 500 window kept above, painting on the CPU when the
 * machine has no GPU render node, as the program does), loading a tiny page from that scheme.
 * Nothing else: no tray, no plugins, no application.
 *   zorv-bare-webview [--automation]   (WebDriver starts it like the program)
 * The data folders go under $XDG_DATA_HOME/zorv-bare-webview. */
#include <dirent.h>
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>bare</title>"
    "<style>body{margin:0;font:14px sans-serif;background:#1e1f24;color:#eee}</style></head>"
    "<body><main><h1>Bare window</h1><p>A tiny page served from the custom scheme.</p></main></body></html>";

static WebKitWebView* view;

/* The program's rule (src/shell/web_view_rendering.cpp): without a GPU render node WebKit's GL
 * painting would run on Mesa's software renderer, so it paints with Skia on the CPU instead. */
static void paint_on_cpu_without_gpu(void) {
  DIR* dri = opendir("/dev/dri");
  gboolean gpu = FALSE;
  if (dri) {
    struct dirent* entry;
    while (!gpu && (entry = readdir(dri))) gpu = strncmp(entry->d_name, "renderD", 7) == 0;
    closedir(dri);
  }
  if (!gpu) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

static void on_scheme_request(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, NULL);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, sizeof kPage - 1);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy",
                              "default-src 'self'; style-src 'self' 'unsafe-inline'");
  soup_message_headers_append(headers, "Content-Type", "text/html");
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_content_type(response, "text/html");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

static WebKitWebView* on_create_view(WebKitAutomationSession* session, gpointer unused) {
  (void)session;
  (void)unused;
  return view;
}

static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer unused) {
  (void)context;
  (void)unused;
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_view), NULL);
}

int main(int argc, char** argv) {
  gboolean automation = argc > 1 && strcmp(argv[1], "--automation") == 0;
  gtk_init(&argc, &argv);
  paint_on_cpu_without_gpu();

  gchar* data_dir = g_build_filename(g_get_user_data_dir(), "zorv-bare-webview", "webview", NULL);
  gchar* cache_dir = g_build_filename(g_get_user_data_dir(), "zorv-bare-webview", "webview-cache", NULL);
  WebKitWebsiteDataManager* data_manager =
      webkit_website_data_manager_new("base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "zorv");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "zorv");
  webkit_web_context_register_uri_scheme(context, "zorv", on_scheme_request, NULL, NULL);
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), NULL);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const gchar* const allow[] = {"zorv://localhost/*", NULL};
  WebKitUserScript* script = webkit_user_script_new("window.__bare = true;", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, NULL);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                      "is-controlled-by-automation", automation, NULL));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  GdkRGBA clear = {0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
  g_signal_connect(view, "close", G_CALLBACK(gtk_main_quit), NULL);

  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(top);
  gtk_window_set_title(window, "bare");
  gtk_window_set_default_size(window, 400, 500);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_keep_above(window, TRUE);
  GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(top));
  if (rgba) gtk_widget_set_visual(top, rgba);
  gtk_widget_set_app_paintable(top, TRUE);
  gtk_container_add(GTK_CONTAINER(top), GTK_WIDGET(view));
  g_signal_connect(top, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(top);
  webkit_web_view_load_uri(view, "zorv://localhost/index.html");

  gtk_main();
  g_free(data_dir);
  g_free(cache_dir);
  return 0;
}
