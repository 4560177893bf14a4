// The page's "dataB64": the strict decoder accepts exactly one spelling of each byte string, the
// one the encoder writes.
#include <span>

#include "documents/base64.h"
#include "fuzz_support.h"
#include "shell/base64.h"

using namespace zorv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (const auto bytes = documents::decode_base64_strict(text)) {
    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.value().data());
    fuzz::check(base64_encode({raw, bytes.value().size()}) == text, "an accepted text is not the encoder's spelling");
  }
  const auto back = documents::decode_base64_strict(base64_encode({data, size}));
  fuzz::check(back && back.value() == text, "the encoder's text does not decode to its bytes");
  return 0;
}
