#include "shell/global_shortcuts_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <map>

namespace zorv::shell {
namespace {

// A grab must ignore Caps Lock and Num Lock, so each hotkey is grabbed with every combination.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

class X11KeyGrabber : public KeyGrabber {
 public:
  X11KeyGrabber() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return;
    display_ = display;
    xdisplay_ = GDK_DISPLAY_XDISPLAY(display);
    root_ = gdk_x11_get_default_root_xwindow();
    // Without this a held key repeats as release-press pairs and one press would act many times.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(xdisplay_, True, &supported);
    gdk_window_add_filter(gdk_get_default_root_window(), &X11KeyGrabber::filter, this);
  }

  ~X11KeyGrabber() override {
    if (display_) gdk_window_remove_filter(gdk_get_default_root_window(), &X11KeyGrabber::filter, this);
  }

  void set_key_handler(KeyHandler handler) override { handler_ = std::move(handler); }

  Result<void> grab(const Accelerator& accelerator) override {
    if (!xdisplay_) return fail("global hotkeys need an X11 display");
    const KeyCode code = XKeysymToKeycode(xdisplay_, accelerator.keysym);
    if (code == 0) return fail("the key is not on this keyboard");
    gdk_x11_display_error_trap_push(display_);
    for (unsigned lock : kLockVariants)
      XGrabKey(xdisplay_, code, accelerator.modifiers | lock, root_, False, GrabModeAsync, GrabModeAsync);
    XSync(xdisplay_, False);
    const int error = gdk_x11_display_error_trap_pop(display_);
    if (error) {
      ungrab(code, accelerator.modifiers);  // the combinations that did succeed
      return fail(error == BadAccess ? "another program holds this hotkey" : "the X server refused the grab");
    }
    keysyms_[code] = accelerator.keysym;
    return {};
  }

  void release(const Accelerator& accelerator) override {
    if (!xdisplay_) return;
    const KeyCode code = XKeysymToKeycode(xdisplay_, accelerator.keysym);
    if (code != 0) ungrab(code, accelerator.modifiers);
  }

 private:
  void ungrab(KeyCode code, unsigned modifiers) {
    gdk_x11_display_error_trap_push(display_);
    for (unsigned lock : kLockVariants) XUngrabKey(xdisplay_, code, modifiers | lock, root_);
    XSync(xdisplay_, False);
    gdk_x11_display_error_trap_pop_ignored(display_);
  }

  static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer data) {
    auto* self = static_cast<X11KeyGrabber*>(data);
    auto* event = static_cast<XEvent*>(native);
    if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
    // The keysym the key was grabbed for, not the one the current level would give ("1", not "!").
    auto it = self->keysyms_.find(static_cast<KeyCode>(event->xkey.keycode));
    if (it == self->keysyms_.end() || !self->handler_) return GDK_FILTER_CONTINUE;
    self->handler_(KeyEvent{it->second, event->xkey.state & kAllModifiers, event->type == KeyPress});
    return GDK_FILTER_REMOVE;
  }

  GdkDisplay* display_ = nullptr;
  Display* xdisplay_ = nullptr;
  Window root_ = 0;
  KeyHandler handler_;
  std::map<KeyCode, unsigned long> keysyms_;
};

}  // namespace

std::unique_ptr<KeyGrabber> make_x11_key_grabber() { return std::make_unique<X11KeyGrabber>(); }

}  // namespace zorv::shell
