#pragma once
#include <string>

namespace zorv::shell {
// The page-side half of the bridge; "__ZORV_SETTINGS__" stands where the deployment settings go.
std::string bridge_script_source();
}  // namespace zorv::shell
