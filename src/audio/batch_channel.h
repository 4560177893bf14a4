#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zorv::audio {

// Samples of one device callback: 32-bit floats, interleaved in the device's channel layout.
using SampleBatch = std::vector<float>;

namespace detail {
struct BatchQueue {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<SampleBatch> batches;
  std::size_t queued_samples = 0;  // in `batches`
  std::size_t wanted_samples = 1;  // what the waiting receiver needs before it is woken
  bool sender_alive = true;
  bool receiver_alive = true;
};
}  // namespace detail

// Sending end, owned by the device stream's data callback. Never blocks (the queue is unbounded,
// so a worker that falls behind delays events but loses no audio). Destroying it closes the channel.
class BatchSender {
 public:
  BatchSender() = default;
  explicit BatchSender(std::shared_ptr<detail::BatchQueue> queue) : queue_(std::move(queue)) {}
  BatchSender(BatchSender&&) noexcept = default;
  BatchSender& operator=(BatchSender&& other) noexcept {
    if (this != &other) {
      close();
      queue_ = std::move(other.queue_);
    }
    return *this;
  }
  BatchSender(const BatchSender&) = delete;
  BatchSender& operator=(const BatchSender&) = delete;
  ~BatchSender() { close(); }

  // Queues the batch; false when the receiving end has gone (the batch is then dropped). Wakes the
  // receiver only once the samples it waits for are there.
  bool send(SampleBatch batch) {
    if (!queue_) return false;
    bool enough = false;
    {
      std::lock_guard lock(queue_->mutex);
      if (!queue_->receiver_alive) return false;
      queue_->queued_samples += batch.size();
      queue_->batches.push_back(std::move(batch));
      enough = queue_->queued_samples >= queue_->wanted_samples;
    }
    if (enough) queue_->ready.notify_one();
    return true;
  }

  // Closes the channel now; the receiver still gets every batch queued before.
  void close() {
    if (!queue_) return;
    {
      std::lock_guard lock(queue_->mutex);
      queue_->sender_alive = false;
    }
    queue_->ready.notify_all();
    queue_.reset();
  }

 private:
  std::shared_ptr<detail::BatchQueue> queue_;
};

// Receiving end, owned by the source's worker.
class BatchReceiver {
 public:
  BatchReceiver() = default;
  explicit BatchReceiver(std::shared_ptr<detail::BatchQueue> queue) : queue_(std::move(queue)) {}
  BatchReceiver(BatchReceiver&&) noexcept = default;
  BatchReceiver& operator=(BatchReceiver&& other) noexcept {
    if (this != &other) {
      release();
      queue_ = std::move(other.queue_);
    }
    return *this;
  }
  BatchReceiver(const BatchReceiver&) = delete;
  BatchReceiver& operator=(const BatchReceiver&) = delete;
  ~BatchReceiver() { release(); }

  // Waits until at least `samples` samples (and at least one batch) are queued, or the sender has
  // gone, then takes the oldest batch. A consumer that can do nothing with fewer samples sleeps
  // through the batches in between instead of waking for each. std::nullopt means "closed": the
  // sender has gone and nothing is queued.
  std::optional<SampleBatch> receive(std::size_t samples = 1) {
    if (!queue_) return std::nullopt;
    std::unique_lock lock(queue_->mutex);
    queue_->wanted_samples = std::max<std::size_t>(samples, 1);
    queue_->ready.wait(lock, [&] {
      return (!queue_->batches.empty() && queue_->queued_samples >= queue_->wanted_samples) || !queue_->sender_alive;
    });
    if (queue_->batches.empty()) return std::nullopt;
    SampleBatch batch = std::move(queue_->batches.front());
    queue_->batches.pop_front();
    queue_->queued_samples -= batch.size();
    return batch;
  }

  // Drops the receiving end: queued batches are freed and later sends fail.
  void release() {
    if (!queue_) return;
    {
      std::lock_guard lock(queue_->mutex);
      queue_->receiver_alive = false;
      queue_->batches.clear();
      queue_->queued_samples = 0;
    }
    queue_.reset();
  }

 private:
  std::shared_ptr<detail::BatchQueue> queue_;
};

struct BatchChannel {
  BatchSender sender;
  BatchReceiver receiver;
};

inline BatchChannel make_batch_channel() {
  auto queue = std::make_shared<detail::BatchQueue>();
  return BatchChannel{BatchSender(queue), BatchReceiver(queue)};
}

}  // namespace zorv::audio
