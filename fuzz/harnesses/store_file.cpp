// A settings-store file as found on disk (any bytes): loading either answers an error or gives
// the file's keys over the defaults, and what is then saved loads back the same.
#include <fstream>

#include "fuzz_support.h"
#include "shell/store_registry.h"

using namespace zorv;
using nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_scratch();
  std::ofstream(fuzz::scratch_folder() / "settings.json", std::ios::binary) << fuzz::as_text(data, size);

  shell::StoreRegistry stores(fuzz::scratch_folder(), nullptr);
  const auto loaded = stores.load("settings.json", json{{"zorv_theme", "dark"}}, -1);
  if (!loaded) return 0;
  const long rid = loaded.value();
  const auto entries = stores.entries(rid);
  fuzz::check(entries.ok(), "an open store lost its entries");
  fuzz::check(stores.set(rid, "zorv_lang", "en").ok(), "set failed");
  fuzz::check(stores.save(rid).ok(), "save failed");
  const auto before = stores.entries(rid).value();

  fuzz::check(stores.reload(rid).ok(), "the saved file does not load");
  fuzz::check(stores.entries(rid).value() == before, "the saved store loads back different");
  return 0;
}
