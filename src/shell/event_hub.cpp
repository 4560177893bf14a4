#include "event_hub.h"

namespace zorv::shell {

EventHub::EventHub(std::function<void()> wake, std::function<void(const std::string&)> deliver)
    : wake_(std::move(wake)), deliver_(std::move(deliver)) {}

void EventHub::emit(const std::string& event, const nlohmann::json& payload) {
  if (!has_listeners(event)) return;
  enqueue({{"event", event}, {"payload", payload}});
}

void EventHub::send_channel(long channel_id, const nlohmann::json& message) {
  enqueue({{"channel", channel_id}, {"message", message}});
}

void EventHub::enqueue(nlohmann::json entry) {
  bool wake_now = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(entry));
    if (!wake_pending_) wake_pending_ = wake_now = true;
  }
  if (wake_now) wake_();
}

void EventHub::flush() {
  std::vector<nlohmann::json> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    wake_pending_ = false;
  }
  if (batch.empty()) return;
  deliver_(nlohmann::json(std::move(batch)).dump());
}

long EventHub::add_listener(const std::string& event) {
  std::lock_guard lock(mutex_);
  const long id = next_listener_++;
  listeners_[event].insert(id);
  return id;
}

void EventHub::remove_listener(const std::string& event, long id) {
  std::lock_guard lock(mutex_);
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  it->second.erase(id);
  if (it->second.empty()) listeners_.erase(it);
}

bool EventHub::has_listeners(const std::string& event) const {
  std::lock_guard lock(mutex_);
  return listeners_.contains(event);
}

}  // namespace zorv::shell
