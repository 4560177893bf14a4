// Connects the navigation verdict to the main view's policy decisions.
#include <cstdio>

#include "shell/app_impl.h"
#include "shell/navigation_policy.h"

namespace zorv::shell {
namespace {

// The opener's answer to a handed-on link only matters for the log.
class LoggedReply : public Reply {
 public:
  void send(const CommandResult& result) override {
    if (!result) std::fprintf(stderr, "could not open a clicked link outside: %s\n", result.error().c_str());
  }
};

// Only the scheme and host go to the log: the rest of an address may carry the user's data.
std::string where(const std::string& uri) {
  const auto scheme_end = uri.find("://");
  if (scheme_end == std::string::npos) return uri.substr(0, uri.find(':'));
  return uri.substr(0, uri.find('/', scheme_end + 3));
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;  // responses keep WebKit's own handling
  auto* impl = static_cast<App::Impl*>(data);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* raw = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = raw ? raw : "";
  const bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  NavigationVerdict verdict = judge_navigation(uri, kPageOrigin, clicked);
  // The page is shown in this one view: a new window is never opened, not even for the page.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && verdict == NavigationVerdict::stay)
    verdict = NavigationVerdict::refuse;
  if (verdict == NavigationVerdict::stay) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  if (verdict == NavigationVerdict::open_outside) {
    impl->handle_plugin("plugin:opener|open_url", {{"url", uri}}, std::make_shared<LoggedReply>());
  } else {
    std::fprintf(stderr, "navigation away from the page refused: %s\n", where(uri).c_str());
  }
  return TRUE;
}

}  // namespace

void install_navigation_policy(App::Impl& impl) {
  g_signal_connect(impl.view, "decide-policy", G_CALLBACK(on_decide_policy), &impl);
}

}  // namespace zorv::shell
