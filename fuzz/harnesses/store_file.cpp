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
  if (std::holds_alternative<std::string>(loaded)) return 0;
  const long rid = std::get<long>(loaded);
  const auto entries = stores.entries(rid);
  fuzz::check(std::holds_alternative<json>(entries), "an open store lost its entries");
  fuzz::check(!stores.set(rid, "zorv_lang", "en"), "set failed");
  fuzz::check(!stores.save(rid), "save failed");
  const auto before = std::get<json>(stores.entries(rid));

  fuzz::check(!stores.reload(rid), "the saved file does not load");
  fuzz::check(std::get<json>(stores.entries(rid)) == before, "the saved store loads back different");
  return 0;
}
