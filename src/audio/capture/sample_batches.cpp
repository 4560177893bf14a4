#include "audio/capture/sample_batches.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace zorv::audio {

SampleBatch batch_from_buffer(SampleFormat format, std::span<const std::byte> buffer) {
  if (format == SampleFormat::I16) {
    constexpr float kScale = 1.0f / 32768.0f;  // exactly 2^-15
    SampleBatch batch(buffer.size() / sizeof(std::int16_t));
    for (std::size_t i = 0; i < batch.size(); ++i) {
      std::int16_t sample;  // copied out: the buffer need not be aligned
      std::memcpy(&sample, buffer.data() + i * sizeof sample, sizeof sample);
      batch[i] = static_cast<float>(sample) * kScale;
    }
    return batch;
  }
  SampleBatch batch(buffer.size() / sizeof(float));
  if (!batch.empty()) std::memcpy(batch.data(), buffer.data(), batch.size() * sizeof(float));
  return batch;
}

StreamDataCallback make_batch_callback(SampleFormat format, BatchSender sender) {
  // std::function must be copyable; the stream keeps the only copy, so the sender still dies with it.
  auto shared_sender = std::make_shared<BatchSender>(std::move(sender));
  return [format, shared_sender](std::span<const std::byte> buffer) {
    (void)shared_sender->send(batch_from_buffer(format, buffer));
  };
}

}  // namespace zorv::audio
