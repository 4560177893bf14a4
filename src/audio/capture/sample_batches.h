#pragma once
// Turning one delivered device buffer into a sample batch for the source's worker.
#include <cstddef>
#include <span>

#include "audio/batch_channel.h"
#include "audio/capture/audio_device.h"

namespace zorv::audio {

// The batch of one buffer: F32 copied, I16 scaled by exactly 2^-15 (so -32768 gives -1.0).
// Only I16 and F32 are meaningful here; a trailing partial sample is ignored.
SampleBatch batch_from_buffer(SampleFormat format, std::span<const std::byte> buffer);

// The data callback of a stream in `format`: converts each buffer and sends it over the channel,
// dropping it silently when the worker has gone. Owns the sending end, so destroying the callback
// closes the channel.
StreamDataCallback make_batch_callback(SampleFormat format, BatchSender sender);

}  // namespace zorv::audio
