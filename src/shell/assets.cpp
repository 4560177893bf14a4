/*
 * Holds the compressed files in a map, finds the key that serves a page path and unpacks that file
 * on request. resolve comes first for a path from the page, since load accepts exact keys only.
 * load decompresses afresh on each call and only reads the map, so AssetPrefetch's thread can use
 * it beside other readers, provided add does not run meanwhile.
 */
#include "assets.h"

#include <brotli/decode.h>

namespace zorv::shell {

void AssetTable::add(std::string key, Asset asset) { assets_[std::move(key)] = std::move(asset); }

std::vector<std::string> AssetTable::keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, asset] : assets_) keys.push_back(key);
  return keys;
}

std::optional<std::string> AssetTable::resolve(std::string path) const {
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  // Strip a query or fragment the page may append.
  if (auto cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
  // "/about" tries "/about", "/about.html", "/about/index.html"; the ends_with test keeps "/" from
  // becoming "//index.html".
  for (const std::string& candidate : {path, path + ".html", path + (path.ends_with('/') ? "" : "/") + "index.html"}) {
    if (assets_.contains(candidate)) return candidate;
  }
  if (assets_.contains("/index.html")) return std::string("/index.html");
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> AssetTable::load(const std::string& key) const {
  auto it = assets_.find(key);
  if (it == assets_.end()) return std::nullopt;
  const std::string_view in = it->second.compressed;
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  size_t available_in = in.size();
  const auto* next_in = reinterpret_cast<const uint8_t*>(in.data());
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  char buffer[64 * 1024];
  // Each pass offers the whole buffer again, while next_in and available_in carry the read
  // position on. If 46608 of 65536 bytes stay free, 18928 are appended.
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    size_t available_out = sizeof buffer;
    auto* next_out = reinterpret_cast<uint8_t*>(buffer);
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(buffer, sizeof buffer - available_out);
  }
  BrotliDecoderDestroyInstance(state);
  // Truncated input also ends the loop, asking for more input; the partial output is then dropped.
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return std::make_pair(std::move(out), it->second.mime);
}

std::string mime_for_path(std::string_view path) {
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},    {".js", "text/javascript"},    {".mjs", "text/javascript"},   {".css", "text/css"},
      {".svg", "image/svg+xml"}, {".png", "image/png"},         {".json", "application/json"}, {".woff2", "font/woff2"},
      {".ico", "image/x-icon"},  {".wasm", "application/wasm"}, {".txt", "text/plain"},
  };
  for (auto [ending, type] : kTypes)
    if (path.ends_with(ending)) return std::string(type);
  return "application/octet-stream";
}

}  // namespace zorv::shell
