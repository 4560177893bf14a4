#pragma once
// The main window shows the embedded page and nothing else: the view refuses every navigation
// to another address (a link, a script, a form, a redirect, a new window), and an address the
// user clicked goes to the desktop's browser through the opener instead, as the page's own
// "_blank" links do.
#include <string>

#include "shell/app.h"

namespace zorv::shell {

enum class NavigationVerdict {
  stay,          // the embedded page itself (or an object address it made): load it
  refuse,        // anywhere else: the view keeps the page it shows
  open_outside,  // anywhere else, clicked by the user: refused here, handed to the opener
};

// `page_origin` is the embedded page's origin ("zorv://localhost"); `clicked` tells a link the
// user clicked from any other request.
NavigationVerdict judge_navigation(const std::string& uri, const std::string& page_origin, bool clicked);

// Applies the verdict to every navigation and new-window request of the main view.
void install_navigation_policy(App::Impl& impl);

}  // namespace zorv::shell
