/* Does handing events to a page by script cost the web process memory that it keeps?
 * A bare WebKitGTK window (tiny page, a stand-in for the bridge's _deliver) gets one small batch
 * of level events every 40 ms, the rate of both sources' level events, either as
 *   evaluate   a new script source per batch, the payload written into the source, or
 *   call       one constant function body, the batch passed as an argument,
 * and prints the web content process's anonymous memory (smaps_rollup Anonymous) every 30 s:
 *   zorv-event-delivery-memory evaluate|call [MINUTES, default 5]
 * Run it inside the test session: tests/env/with-test-env.sh build/zorv-event-delivery-memory call */
#include <ctype.h>
#include <dirent.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>delivery</title></head>"
    "<body><p id=\"level\">0</p><script>"
    "window.__ZORV__={_deliver:function(batch){for(var i=0;i<batch.length;i++)"
    "document.getElementById('level').textContent=batch[i].payload.level;}};"
    "</script></body></html>";
static const char kConstantBody[] = "window.__ZORV__&&window.__ZORV__._deliver(JSON.parse(batch));";

static WebKitWebView* view;
static gboolean use_call;
static gint64 started_us;
static double minutes = 5;
static unsigned long batches;

static void on_scheme_request(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, NULL);
  webkit_uri_scheme_request_finish(request, stream, sizeof kPage - 1, "text/html");
  g_object_unref(stream);
}

static long parent_of(long pid) {
  char path[64], text[512];
  snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  FILE* file = fopen(path, "r");
  if (!file) return -1;
  size_t n = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  text[n] = '\0';
  const char* end = strrchr(text, ')'); /* the name may hold spaces */
  long parent = -1;
  if (end && sscanf(end + 2, "%*c %ld", &parent) != 1) parent = -1;
  return parent;
}

static gboolean is_web_process(long pid) {
  char path[64], name[32] = "";
  snprintf(path, sizeof path, "/proc/%ld/comm", pid);
  FILE* file = fopen(path, "r");
  if (!file) return FALSE;
  gboolean ok = fgets(name, sizeof name, file) && strncmp(name, "WebKitWebProces", 15) == 0;
  fclose(file);
  return ok;
}

/* The web content process below this one (possibly through a launcher in between). */
static long find_web_process(void) {
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  long found = -1;
  const long self = getpid();
  struct dirent* entry;
  while (found < 0 && (entry = readdir(proc))) {
    if (!isdigit((unsigned char)entry->d_name[0])) continue;
    long pid = atol(entry->d_name);
    if (!is_web_process(pid)) continue;
    for (long p = parent_of(pid), hops = 0; p > 1 && hops < 4; p = parent_of(p), hops++)
      if (p == self) found = pid;
  }
  closedir(proc);
  return found;
}

static long anonymous_kib(long pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%ld/smaps_rollup", pid);
  FILE* file = fopen(path, "r");
  if (!file) return -1;
  long sum = 0, value;
  while (fgets(line, sizeof line, file))
    if (sscanf(line, "Anonymous: %ld", &value) == 1) sum += value;
  fclose(file);
  return sum;
}

static gboolean deliver_batch(gpointer unused) {
  (void)unused;
  batches++;
  gchar* batch = g_strdup_printf(
      "[{\"event\":\"audio-level\",\"payload\":{\"source\":\"other\",\"level\":%.6f}},"
      "{\"event\":\"audio-level\",\"payload\":{\"source\":\"self\",\"level\":%.6f}}]",
      g_random_double(), g_random_double());
  if (use_call) {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, NULL);
    g_variant_dict_insert(&arguments, "batch", "s", batch);
    /* As the program does: the view does not take the floating reference. */
    GVariant* args = g_variant_ref_sink(g_variant_dict_end(&arguments));
    webkit_web_view_call_async_javascript_function(view, kConstantBody, -1, args, NULL, NULL, NULL, NULL, NULL);
    g_variant_unref(args);
  } else {
    gchar* script = g_strdup_printf("window.__ZORV__&&window.__ZORV__._deliver(%s);", batch);
    webkit_web_view_evaluate_javascript(view, script, -1, NULL, NULL, NULL, NULL, NULL);
    g_free(script);
  }
  g_free(batch);
  return G_SOURCE_CONTINUE;
}

static gboolean report(gpointer unused) {
  (void)unused;
  const double elapsed = (g_get_monotonic_time() - started_us) / 60e6;
  const long web = find_web_process();
  printf("%s %5.1f min  %8lu batches  web anonymous %6.1f MiB\n", use_call ? "call" : "evaluate", elapsed, batches,
         web > 0 ? anonymous_kib(web) / 1024.0 : -1.0);
  fflush(stdout);
  if (elapsed >= minutes - 1e-3) gtk_main_quit();
  return G_SOURCE_CONTINUE;
}

static void on_load_changed(WebKitWebView* unused_view, WebKitLoadEvent event, gpointer unused) {
  (void)unused_view;
  (void)unused;
  if (event != WEBKIT_LOAD_FINISHED || started_us) return;
  started_us = g_get_monotonic_time();
  report(NULL);
  g_timeout_add(40, deliver_batch, NULL);
  g_timeout_add_seconds(30, report, NULL);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2 || (strcmp(argv[1], "evaluate") != 0 && strcmp(argv[1], "call") != 0)) {
    fprintf(stderr, "usage: %s evaluate|call [MINUTES]\n", argv[0]);
    return 2;
  }
  use_call = strcmp(argv[1], "call") == 0;
  if (argc > 2) minutes = atof(argv[2]);

  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(context, "zorv", on_scheme_request, NULL, NULL);
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, NULL));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);

  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(top), 400, 500);
  gtk_container_add(GTK_CONTAINER(top), GTK_WIDGET(view));
  g_signal_connect(top, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(top);
  webkit_web_view_load_uri(view, "zorv://localhost/index.html");
  gtk_main();
  return 0;
}
