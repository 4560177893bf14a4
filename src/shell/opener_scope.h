#pragma once
// The addresses the page may hand to the desktop's default handler.
#include <string>
#include <vector>

namespace zorv::shell {

class OpenerScope {
 public:
  explicit OpenerScope(std::vector<std::string> patterns) : patterns_(std::move(patterns)) {}
  // Patterns are globs where "*" matches any run of characters ("https://*").
  bool allows(const std::string& url) const;

 private:
  std::vector<std::string> patterns_;
};

bool glob_match(const std::string& pattern, const std::string& text);

}  // namespace zorv::shell
