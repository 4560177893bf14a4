/*
 * Copies the linked-in script into a string by its stored size, needing no terminating zero.
 */
#include "shell/bridge_script.h"

extern "C" {
extern const unsigned char zorv_bridge_js[];
extern const unsigned long zorv_bridge_js_size;
}

namespace zorv::shell {
std::string bridge_script_source() {
  return std::string(reinterpret_cast<const char*>(zorv_bridge_js), zorv_bridge_js_size);
}
}  // namespace zorv::shell
