#include "shell/navigation_policy.h"

namespace zorv::shell {

NavigationVerdict judge_navigation(const std::string& uri, const std::string& page_origin, bool clicked) {
  // Scheme and host are compared whole: "zorv://localhost.example/" is somewhere else. Object
  // addresses the page made itself (downloads it offers) carry its origin after "blob:".
  for (const std::string& own : {page_origin, "blob:" + page_origin})
    if (uri == own || uri.starts_with(own + "/")) return NavigationVerdict::stay;
  return clicked ? NavigationVerdict::open_outside : NavigationVerdict::refuse;
}

}  // namespace zorv::shell
