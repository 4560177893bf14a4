#include "audio/segment_wav.h"

#include "shell/base64.h"

#include <cmath>
#include <exception>
#include <vector>

namespace zorv::audio {

namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint32_t kSampleRate = 16000;

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

void set_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
}

void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

void write_header(std::vector<std::uint8_t>& wav) {
  put_tag(wav, "RIFF");
  put_u32(wav, 0);  // RIFF size, filled in when the file is finished
  put_tag(wav, "WAVE");
  put_tag(wav, "fmt ");
  put_u32(wav, 16);
  put_u16(wav, 1);  // integer PCM
  put_u16(wav, 1);  // mono
  put_u32(wav, kSampleRate);
  put_u32(wav, kSampleRate * 2);
  put_u16(wav, 2);
  put_u16(wav, 16);
  put_tag(wav, "data");
  put_u32(wav, 0);  // data size, filled in when the file is finished
}

}  // namespace

std::int16_t pcm16_from_float(float x) {
  if (std::isnan(x)) return 0;
  float v = x * 32767.0f;
  if (v < -32768.0f) v = -32768.0f;
  if (v > 32767.0f) v = 32767.0f;
  return static_cast<std::int16_t>(v);  // truncates toward zero
}

Result<std::string> encode_segment_wav_base64(std::span<const float> samples) {
  const std::size_t data_bytes = samples.size() * 2;
  std::vector<std::uint8_t> wav;
  // The buffer is sized once up front; appending the samples and filling in the sizes cannot fail.
  try {
    wav.reserve(kHeaderBytes + data_bytes);
  } catch (const std::exception& e) {
    return fail(std::string("WAV write error: ") + e.what());
  }
  write_header(wav);
  for (float x : samples) put_u16(wav, static_cast<std::uint16_t>(pcm16_from_float(x)));
  set_u32(wav, 4, static_cast<std::uint32_t>(36 + data_bytes));
  set_u32(wav, 40, static_cast<std::uint32_t>(data_bytes));
  return base64_encode(wav);
}

}  // namespace zorv::audio
