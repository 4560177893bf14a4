#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/audio_events.h"

namespace zorv::audio::testing_support {

struct RecordedEvent {
  std::string name;
  std::string payload;
  nlohmann::json json() const { return nlohmann::json::parse(payload); }
};

// Keeps every emitted event; fail_with makes each emit fail with that description (still recorded).
class RecordingSink : public AudioEventSink {
 public:
  Result<void> emit(std::string_view event_name, const std::string& payload_json) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(event_name), payload_json});
    if (fail_with_) return fail(*fail_with_);
    return {};
  }

  std::vector<RecordedEvent> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

  std::vector<RecordedEvent> named(std::string_view name) const {
    std::vector<RecordedEvent> out;
    for (auto& event : events()) {
      if (event.name == name) out.push_back(event);
    }
    return out;
  }

  void fail_with(std::string description) { fail_with_ = std::move(description); }

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
  std::optional<std::string> fail_with_;
};

// Standard base64 decoding, for checking encoded segments.
inline std::vector<unsigned char> base64_decode(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const auto value = alphabet.find(c);
    if (value == std::string::npos) return {};
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xff));
    }
  }
  return out;
}

}  // namespace zorv::audio::testing_support
