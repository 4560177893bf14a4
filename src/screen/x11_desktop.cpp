#include "screen/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

#include "screen/x11_image.h"
#include "screen/x11_properties.h"
#include "shell/lazy_library.h"

namespace zorv::screen {

namespace {

// Opened when the desktop is first looked at, not at start-up.
LazyLibrary& xres_library() {
  static LazyLibrary library("libXRes.so.1");
  return library;
}
#define XRES(name) ZORV_LAZY(xres_library, name)

// Windows vanish while we look at them, so requests on our connections fail now and then;
// those failures are read from the requests' results. Xlib's error handler is process-wide
// (and GDK installs its own), so ours only swallows errors of our connections and passes every
// other one to the handler that was there before.
std::mutex g_connections_mutex;
std::multiset<Display*> g_connections;
XErrorHandler g_previous_handler = nullptr;
std::once_flag g_handler_installed;

int on_x_error(Display* display, XErrorEvent* event) {
  {
    std::lock_guard lock(g_connections_mutex);
    if (g_connections.count(display)) return 0;
  }
  return g_previous_handler ? g_previous_handler(display, event) : 0;
}

void track_connection(Display* display) {
  std::call_once(g_handler_installed, [] { g_previous_handler = XSetErrorHandler(on_x_error); });
  std::lock_guard lock(g_connections_mutex);
  g_connections.insert(display);
}

void untrack_connection(Display* display) {
  std::lock_guard lock(g_connections_mutex);
  if (auto it = g_connections.find(display); it != g_connections.end()) g_connections.erase(it);
}

enum AtomIndex {
  kClientList,
  kActiveWindow,
  kWmPid,
  kWmState,
  kWmStateHidden,
  kIcccmWmState,
  kFrameExtents,
  kWmName,
  kAtomCount
};
const char* const kAtomNames[kAtomCount] = {"_NET_CLIENT_LIST",   "_NET_ACTIVE_WINDOW",   "_NET_WM_PID",
                                            "_NET_WM_STATE",      "_NET_WM_STATE_HIDDEN", "WM_STATE",
                                            "_NET_FRAME_EXTENTS", "_NET_WM_NAME"};

constexpr long kIconicState = 3;  // ICCCM WM_STATE value of an iconified window

ChannelMasks masks_of(const Visual* visual) { return {visual->red_mask, visual->green_mask, visual->blue_mask}; }

std::string describe_display(const char* name) {
  if (name) return name;
  const char* env = std::getenv("DISPLAY");
  return env ? env : "";
}

}  // namespace

struct X11Desktop::Atoms {
  Atom atom[kAtomCount] = {};
};

Result<std::unique_ptr<X11Desktop>> X11Desktop::open(const char* display_name) {
  Display* display = XOpenDisplay(display_name);
  if (!display) {
    return fail("cannot open X display \"" + describe_display(display_name) + "\"");
  }
  track_connection(display);
  return std::unique_ptr<X11Desktop>(new X11Desktop(display));
}

X11Desktop::X11Desktop(Display* display)
    : display_(display), root_(DefaultRootWindow(display)), atoms_(std::make_unique<Atoms>()) {
  XInternAtoms(display_, const_cast<char**>(kAtomNames), kAtomCount, False, atoms_->atom);
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (XCompositeQueryExtension(display_, &event_base, &error_base)) {
    major = 0;
    minor = 2;  // named window pixmaps came with 0.2
    has_composite_ = XCompositeQueryVersion(display_, &major, &minor) && (major > 0 || minor >= 2);
  }
  if (XRRQueryExtension(display_, &event_base, &error_base) && XRRQueryVersion(display_, &major, &minor)) {
    has_monitors_ = major > 1 || (major == 1 && minor >= 5);
  }
  if (xres_library().open() && XRES(XResQueryExtension)(display_, &event_base, &error_base)) {
    has_client_ids_ = XRES(XResQueryVersion)(display_, &major, &minor) && (major > 1 || (major == 1 && minor >= 2));
  }
}

X11Desktop::~X11Desktop() {
  XCloseDisplay(display_);
  untrack_connection(display_);
}

Result<std::vector<WindowHandle>> X11Desktop::list_windows() {
  const auto list = read_property(display_, root_, atoms_->atom[kClientList]);
  if (!list || list->type == None || list->format != 32) {
    return fail("the window manager publishes no _NET_CLIENT_LIST");
  }
  return std::vector<WindowHandle>({list->items.begin(), list->items.end()});
}

Result<bool> X11Desktop::is_foreground(WindowHandle window) {
  const auto active = read_property(display_, root_, atoms_->atom[kActiveWindow]);
  if (!active || active->format != 32 || active->items.empty()) {
    return fail("the window manager publishes no _NET_ACTIVE_WINDOW");
  }
  return bool(active->items.front() == window);
}

Result<uint32_t> X11Desktop::owner_process(WindowHandle window) {
  const auto pid = read_property(display_, window, atoms_->atom[kWmPid]);
  if (!pid) return fail("the window is gone");
  if (pid->type == XA_CARDINAL && pid->format == 32 && !pid->items.empty()) {
    return uint32_t(static_cast<uint32_t>(pid->items.front()));
  }
  // Many programs leave _NET_WM_PID unset; the server knows the process of a local client.
  if (!has_client_ids_) return fail("no _NET_WM_PID and no X-Resource extension");
  XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  if (XRES(XResQueryClientIds)(display_, 1, &spec, &count, &ids) != Success) {
    return fail("the X server does not know the window's client");
  }
  pid_t found = -1;
  for (long i = 0; i < count && found < 0; ++i) found = XRES(XResGetClientPid)(&ids[i]);
  XRES(XResClientIdsDestroy)(count, ids);
  if (found < 0) return fail("the window's client is not a local process");
  return uint32_t(static_cast<uint32_t>(found));
}

Result<bool> X11Desktop::is_minimised(WindowHandle window) {
  const auto state = read_property(display_, window, atoms_->atom[kWmState]);
  if (!state) return fail("the window is gone");
  if (state->format == 32 &&
      std::find(state->items.begin(), state->items.end(), atoms_->atom[kWmStateHidden]) != state->items.end()) {
    return bool(true);
  }
  const auto icccm = read_property(display_, window, atoms_->atom[kIcccmWmState]);
  if (!icccm) return fail("the window is gone");
  const bool iconic =
      icccm->format == 32 && !icccm->items.empty() && static_cast<long>(icccm->items.front()) == kIconicState;
  return bool(iconic);
}

Result<Size> X11Desktop::frame_size(WindowHandle window) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display_, window, &attrs)) return fail("the window is gone");
  long width = attrs.width, height = attrs.height;
  // _NET_FRAME_EXTENTS: left, right, top, bottom of the decorations around the client.
  const auto extents = read_property(display_, window, atoms_->atom[kFrameExtents]);
  if (extents && extents->format == 32 && extents->items.size() >= 4) {
    width += static_cast<long>(extents->items[0] + extents->items[1]);
    height += static_cast<long>(extents->items[2] + extents->items[3]);
  }
  return Size({static_cast<uint32_t>(std::max(0L, width)), static_cast<uint32_t>(std::max(0L, height))});
}

Result<std::string> X11Desktop::title(WindowHandle window) {
  for (Atom name : {atoms_->atom[kWmName], Atom{XA_WM_NAME}}) {
    const auto property = read_property(display_, window, name);
    if (!property) return fail("the window is gone");
    if (auto text = property_text(display_, *property)) return std::string(std::move(*text));
  }
  return fail("the window has no readable title");
}

Result<RgbaImage> X11Desktop::capture_window(WindowHandle window) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display_, window, &attrs)) return fail("the window is gone");
  if (attrs.map_state != IsViewable) return fail("the window is not on the screen");
  if (has_composite_) {
    if (auto image = capture_through_composite(window, attrs.width, attrs.height)) return image;
  }
  // Without a compositor a window's pixels exist only where it is uncovered: read the screen there.
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) {
    return fail("the window is gone");
  }
  return capture_root_area(x, y, attrs.width, attrs.height);
}

// The window manager reparents clients into frames, and a compositor redirects those frames
// (the root's children) off-screen: the frame's pixmap holds the client's pixels even where
// other windows cover it. Only the client's own area is kept, without the decorations, so that
// the blank test judges the program's content.
Result<RgbaImage> X11Desktop::capture_through_composite(WindowHandle window, int width, int height) {
  Window frame = window;
  for (;;) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, frame, &root, &parent, &children, &count)) {
      return fail("the window is gone");
    }
    if (children) XFree(children);
    if (parent == root || parent == None) break;
    frame = parent;
  }
  XWindowAttributes frame_attrs;
  if (!XGetWindowAttributes(display_, frame, &frame_attrs)) return fail("the frame is gone");
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display_, window, frame, 0, 0, &x, &y, &child)) {
    return fail("the window is gone");
  }
  // The pixmap includes the frame's border; a window that is not redirected gives no pixmap,
  // which shows as a failed XGetImage below.
  const Pixmap pixmap = XCompositeNameWindowPixmap(display_, frame);
  XImage* image = XGetImage(display_, pixmap, frame_attrs.border_width + x, frame_attrs.border_width + y,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  XFreePixmap(display_, pixmap);
  if (!image) return fail("the window has no off-screen picture");
  RgbaImage rgba = rgba_from_ximage(image, masks_of(frame_attrs.visual));
  XDestroyImage(image);
  return RgbaImage(std::move(rgba));
}

Result<PointF> X11Desktop::cursor_position() {
  Window root = None, child = None;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(display_, root_, &root, &child, &root_x, &root_y, &win_x, &win_y, &buttons)) {
    return fail("the pointer is on another screen");
  }
  return PointF({double(root_x), double(root_y)});
}

Result<std::vector<Monitor>> X11Desktop::monitors() {
  if (!has_monitors_) return fail("the X server does not offer RandR 1.5 monitors");
  int count = -1;
  XRRMonitorInfo* info = XRRGetMonitors(display_, root_, True, &count);
  if (!info) {
    if (count == 0) return std::vector<Monitor>();
    return fail("RandR could not list the monitors");
  }
  std::vector<Monitor> list;
  for (int i = 0; i < count; ++i) {
    Monitor m;
    if (char* name = info[i].name ? XGetAtomName(display_, info[i].name) : nullptr) {
      m.name = name;
      XFree(name);
    }
    m.x = info[i].x;
    m.y = info[i].y;
    m.width = static_cast<uint32_t>(std::max(0, info[i].width));
    m.height = static_cast<uint32_t>(std::max(0, info[i].height));
    m.primary = info[i].primary != 0;
    list.push_back(std::move(m));
  }
  XRRFreeMonitors(info);
  return (std::move(list));
}

Result<Monitor> X11Desktop::monitor_at(Point point) {
  auto list = monitors();
  if (!list) return fail(list.error());
  for (Monitor& m : list.value()) {
    if (m.contains(point)) return Monitor(std::move(m));
  }
  return fail("no monitor contains the point (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")");
}

Result<RgbaImage> X11Desktop::capture_monitor(const Monitor& monitor) {
  auto image =
      capture_root_area(monitor.x, monitor.y, static_cast<int>(monitor.width), static_cast<int>(monitor.height));
  if (!image) return fail("monitor " + monitor.name + ": " + image.error());
  return image;
}

Result<RgbaImage> X11Desktop::capture_root_area(int x, int y, int width, int height) {
  // Reading past the screen's edge is refused outright, so keep to the part that is on it.
  const int screen_w = DisplayWidth(display_, DefaultScreen(display_));
  const int screen_h = DisplayHeight(display_, DefaultScreen(display_));
  const long left = std::max(0, x), top = std::max(0, y);
  const long right = std::min<long>(screen_w, long{x} + width), bottom = std::min<long>(screen_h, long{y} + height);
  if (right <= left || bottom <= top) return fail("the area lies outside the screen");
  XImage* image = XGetImage(display_, root_, int(left), int(top), unsigned(right - left), unsigned(bottom - top),
                            AllPlanes, ZPixmap);
  if (!image) return fail("the X server did not hand over the screen's pixels");
  RgbaImage rgba = rgba_from_ximage(image, masks_of(DefaultVisual(display_, DefaultScreen(display_))));
  XDestroyImage(image);
  return RgbaImage(std::move(rgba));
}

}  // namespace zorv::screen
