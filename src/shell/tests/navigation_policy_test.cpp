/*
 * Checks a table of addresses against the verdict for each: stay in the web view, open outside, or
 * refuse.
 */
#include <gtest/gtest.h>

#include "shell/navigation_policy.h"

namespace zorv::shell {
namespace {

TEST(NavigationPolicy, OnlyThePageItselfLoadsAndClickedLinksGoOutside) {
  const std::string page = "zorv://localhost";
  struct Case {
    const char* uri;
    bool clicked;
    NavigationVerdict verdict;
  };
  const Case cases[] = {
      {"zorv://localhost/index.html", false, NavigationVerdict::stay},
      {"zorv://localhost/some/route?x=1#y", true, NavigationVerdict::stay},
      {"zorv://localhost", false, NavigationVerdict::stay},
      {"blob:zorv://localhost/7c1e0d52-1a41-4b6f-9d0e-2f3a4b5c6d7e", true, NavigationVerdict::stay},
      // Lookalikes of the page's origin are somewhere else.
      {"zorv://localhost.example.com/index.html", false, NavigationVerdict::refuse},
      {"zorv://localhost:8080/index.html", false, NavigationVerdict::refuse},
      {"zorv://localhost@example.com/", true, NavigationVerdict::open_outside},
      {"blob:https://example.com/7c1e0d52", false, NavigationVerdict::refuse},
      {"https://example.com/leak?d=secret", false, NavigationVerdict::refuse},
      {"https://example.com/docs", true, NavigationVerdict::open_outside},
      {"data:text/html,<p>hi</p>", false, NavigationVerdict::refuse},
      {"about:blank", false, NavigationVerdict::refuse},
      {"file:///etc/passwd", true, NavigationVerdict::open_outside},  // the opener's scope refuses it
      {"", false, NavigationVerdict::refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(judge_navigation(c.uri, page, c.clicked), c.verdict) << c.uri;
}

}  // namespace
}  // namespace zorv::shell
