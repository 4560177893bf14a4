#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_events.h"
#include "audio/audio_source.h"
#include "audio/segmenter/vad_output.h"

namespace zorv::audio {

struct EmitContext {
  AudioEventSink& sink;
  AudioSource source;
  std::uint64_t base_ms;  // wall-clock Unix ms of audio time 0
};

// Emits one event per output, in order; segments are encoded and numbered here. Failures are written
// to standard error and do not stop the rest.
void emit_vad_events(const EmitContext& context, std::vector<VadOutput> outputs);

// Payload texts, compact JSON with keys in their fixed order.
std::string level_payload(AudioSource source, float rms);
std::string speech_edge_payload(AudioSource source, std::uint64_t ts);
std::string segment_payload(AudioSource source, std::uint64_t seg_id, std::uint64_t ts_start, std::uint64_t ts_end,
                            const std::string& wav_b64);

// Shortest decimal that reads back as the same 32-bit float, always with a fraction or exponent
// ("0.0", "1.0", "0.012345679"); "null" when not finite.
std::string format_rms(float rms);

}  // namespace zorv::audio
