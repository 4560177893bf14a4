#include "documents/base64.h"

#include <array>
#include <cstdint>

namespace zorv::documents {
namespace {

constexpr int kInvalid = -1;

constexpr std::array<int, 256> make_table() {
  std::array<int, 256> table{};
  for (int& v : table) v = kInvalid;
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr std::array<int, 256> kTable = make_table();

int value_of(char c) { return kTable[static_cast<unsigned char>(c)]; }

}  // namespace

Result<std::string> decode_base64_strict(std::string_view text) {
  const Failure invalid = fail("not canonical standard Base64");
  if (text.size() % 4 != 0) return invalid;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t pos = 0; pos < text.size(); pos += 4) {
    const bool last = pos + 4 == text.size();
    // Padding may only end the text: "xx==" carries one byte, "xxx=" two.
    int padding = 0;
    if (last && text[pos + 3] == '=') padding = text[pos + 2] == '=' ? 2 : 1;
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 - padding; ++i) {
      v[i] = value_of(text[pos + i]);
      if (v[i] == kInvalid) return invalid;
    }
    const std::uint32_t group = (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
                                (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
    // Bits that fall into no output byte must be zero.
    if (padding == 2 && (v[1] & 0x0F) != 0) return invalid;
    if (padding == 1 && (v[2] & 0x03) != 0) return invalid;
    out += static_cast<char>((group >> 16) & 0xFF);
    if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

}  // namespace zorv::documents
