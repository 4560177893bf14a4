#include "audio/capture/sample_batches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zorv::audio {
namespace {

using ::testing::ElementsAre;

TEST(SampleBatchesTest, SixteenBitSamplesAreScaledByTwoToTheMinusFifteen) {
  const std::vector<std::int16_t> samples = {-32768, 16384, 0, 32767, -1};
  SampleBatch batch = batch_from_buffer(SampleFormat::I16, std::as_bytes(std::span(samples)));
  EXPECT_THAT(batch, ElementsAre(-1.0f, 0.5f, 0.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f));
}

TEST(SampleBatchesTest, FloatSamplesAreCopiedUnchanged) {
  const std::vector<float> samples = {0.25f, -1.5f, 3.0f};
  EXPECT_EQ(batch_from_buffer(SampleFormat::F32, std::as_bytes(std::span(samples))), samples);
}

TEST(SampleBatchesTest, CallbackSendsEachBufferAndClosesTheChannelWithIt) {
  BatchChannel channel = make_batch_channel();
  StreamDataCallback callback = make_batch_callback(SampleFormat::I16, std::move(channel.sender));
  const std::vector<std::int16_t> first = {-32768, 16384};
  const std::vector<std::int16_t> second = {8192};
  callback(std::as_bytes(std::span(first)));
  callback(std::as_bytes(std::span(second)));
  callback = nullptr;  // what closing the stream does

  EXPECT_THAT(channel.receiver.receive().value(), ElementsAre(-1.0f, 0.5f));
  EXPECT_THAT(channel.receiver.receive().value(), ElementsAre(0.25f));
  EXPECT_EQ(channel.receiver.receive(), std::nullopt);
}

}  // namespace
}  // namespace zorv::audio
