#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorv::audio {

struct WavEncoding {
  bool ok = false;
  std::string text;  // the base64 of the WAV file when ok, otherwise the error message
};

// A segment (16 kHz mono floats) as a 16-bit PCM WAV file with a 44-byte header, in standard base64.
// The page relies on the fixed header: duration in ms = (file size - 44) / 32.
WavEncoding encode_segment_wav_base64(std::span<const float> samples);

// Float sample to 16-bit PCM: x * 32767, clamped, truncated toward zero; NaN gives 0.
std::int16_t pcm16_from_float(float x);


}  // namespace zorv::audio
