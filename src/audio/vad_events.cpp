#include "audio/vad_events.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "audio/segment_wav.h"

namespace zorv::audio {

namespace {

// Numbers every segment of the process, both sources and all capture runs, from 1.
std::atomic<std::uint64_t> g_next_segment_id{1};

void emit_or_log(const EmitContext& context, std::string_view event, const std::string& payload) {
  if (auto emitted = context.sink.emit(event, payload); !emitted) {
    write_audio_log_line(context.source, "emit failed: " + emitted.error());
  }
}

}  // namespace

std::string format_rms(float rms) {
  if (!std::isfinite(rms)) return "null";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, rms);
  std::string out(text, result.ptr);
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string level_payload(AudioSource source, float rms) {
  nlohmann::ordered_json head;
  head["source"] = serialised_name(source);
  std::string text = head.dump();
  text.pop_back();  // reopen the object to append the exactly-spelled rms
  text += ",\"rms\":";
  text += format_rms(rms);
  text += '}';
  return text;
}

std::string speech_edge_payload(AudioSource source, std::uint64_t ts) {
  nlohmann::ordered_json payload;
  payload["source"] = serialised_name(source);
  payload["ts"] = ts;
  return payload.dump();
}

std::string segment_payload(AudioSource source, std::uint64_t seg_id, std::uint64_t ts_start, std::uint64_t ts_end,
                            const std::string& wav_b64) {
  nlohmann::ordered_json payload;
  payload["source"] = serialised_name(source);
  payload["segId"] = seg_id;
  payload["tsStart"] = ts_start;
  payload["tsEnd"] = ts_end;
  payload["wavB64"] = wav_b64;
  return payload.dump();
}

void emit_vad_events(const EmitContext& context, std::vector<VadOutput> outputs) {
  for (auto& output : outputs) {
    std::visit(
        [&](auto& item) {
          using Item = std::decay_t<decltype(item)>;
          if constexpr (std::is_same_v<Item, Level>) {
            emit_or_log(context, kLevelEvent, level_payload(context.source, item.rms));
          } else if constexpr (std::is_same_v<Item, SpeechStart>) {
            emit_or_log(context, kSpeechStartEvent, speech_edge_payload(context.source, item.ms + context.base_ms));
          } else if constexpr (std::is_same_v<Item, SpeechPause>) {
            emit_or_log(context, kSpeechPauseEvent, speech_edge_payload(context.source, item.ms + context.base_ms));
          } else {
            auto wav = encode_segment_wav_base64(item.samples);
            std::vector<float>().swap(item.samples);  // the samples are no longer needed
            if (!wav) {
              report_audio_error(context.sink, context.source, wav.error());
              return;
            }
            const std::uint64_t seg_id = g_next_segment_id.fetch_add(1);
            emit_or_log(context, kSegmentEvent,
                        segment_payload(context.source, seg_id, item.ts_start + context.base_ms,
                                        item.ts_end + context.base_ms, wav.value()));
          }
        },
        output);
  }
}

}  // namespace zorv::audio
