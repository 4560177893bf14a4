#include "audio/batch_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace zorv::audio {
namespace {

using namespace std::chrono_literals;

// A receiver that asks for more samples than one batch holds sleeps until enough are queued, then
// takes them one batch at a time, oldest first, without waiting again for what is already there.
TEST(BatchChannel, ReceiveWaitsForTheSamplesAskedFor) {
  auto channel = make_batch_channel();
  std::atomic<int> received{0};
  std::vector<SampleBatch> got;
  std::thread receiver([&] {
    for (int i = 0; i < 3; ++i) {
      got.push_back(channel.receiver.receive(i == 0 ? 25 : 1).value());
      ++received;
    }
  });
  channel.sender.send(SampleBatch(10, 1.0f));
  channel.sender.send(SampleBatch(10, 2.0f));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(received, 0) << "woke with 20 of the 25 samples it waits for";
  channel.sender.send(SampleBatch(10, 3.0f));
  receiver.join();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], SampleBatch(10, 1.0f));
  EXPECT_EQ(got[1], SampleBatch(10, 2.0f));
  EXPECT_EQ(got[2], SampleBatch(10, 3.0f));
}

// Closing the sender wakes a receiver that waits for more, which then drains what is queued.
TEST(BatchChannel, CloseHandsOverWhatIsQueuedWhateverTheReceiverWaitsFor) {
  auto channel = make_batch_channel();
  std::vector<SampleBatch> got;
  std::thread receiver([&] {
    while (auto batch = channel.receiver.receive(1000)) got.push_back(std::move(*batch));
  });
  channel.sender.send(SampleBatch(10, 1.0f));
  channel.sender.send(SampleBatch{});
  std::this_thread::sleep_for(20ms);
  channel.sender.close();
  receiver.join();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], SampleBatch(10, 1.0f));
  EXPECT_TRUE(got[1].empty());
}

}  // namespace
}  // namespace zorv::audio
