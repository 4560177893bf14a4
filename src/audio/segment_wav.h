#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "shell/result.h"

namespace zorv::audio {

// A segment (16 kHz mono floats) as a 16-bit PCM WAV file with a 44-byte header, in standard base64,
// or the message saying why it could not be written.
// The page relies on the fixed header: duration in ms = (file size - 44) / 32.
Result<std::string> encode_segment_wav_base64(std::span<const float> samples);

// Float sample to 16-bit PCM: x * 32767, clamped, truncated toward zero; NaN gives 0.
std::int16_t pcm16_from_float(float x);

}  // namespace zorv::audio
