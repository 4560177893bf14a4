#include "event_hub.h"

namespace zorv::shell {

namespace {

std::string event_entry(const std::string& event, const std::string& payload_json) {
  return "{\"event\":" + nlohmann::json(event).dump() + ",\"payload\":" + payload_json + "}";
}

}  // namespace

EventHub::EventHub(std::function<void(int)> wake, std::function<void(const std::string&)> deliver)
    : wake_(std::move(wake)), deliver_(std::move(deliver)) {}

void EventHub::emit(const std::string& event, const nlohmann::json& payload) {
  if (!has_listeners(event)) return;
  emit_json(event, payload.dump());
}

void EventHub::emit_json(const std::string& event, const std::string& payload_json) {
  if (!has_listeners(event)) return;
  enqueue(event_entry(event, payload_json));
}

void EventHub::emit_json_coalesced(const std::string& event, const std::string& payload_json) {
  if (!has_listeners(event)) return;
  enqueue(event_entry(event, payload_json), true);
}

void EventHub::send_channel(long channel_id, const nlohmann::json& message) {
  enqueue("{\"channel\":" + std::to_string(channel_id) + ",\"message\":" + message.dump() + "}");
}

void EventHub::enqueue(std::string entry, bool may_wait) {
  int wake_in = -1;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(entry));
    if (!may_wait && !wake_pending_) {
      wake_pending_ = true;
      wake_in = 0;
    } else if (may_wait && !wake_pending_ && !late_wake_pending_) {
      late_wake_pending_ = true;
      wake_in = kCoalesceMs;
    }
  }
  if (wake_in >= 0) wake_(wake_in);
}

void EventHub::flush() {
  std::vector<std::string> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    // A late wake still due finds the queue empty, or what was queued since: either is fine.
    wake_pending_ = false;
    late_wake_pending_ = false;
  }
  if (batch.empty()) return;
  std::string text = "[";
  for (size_t i = 0; i < batch.size(); ++i) {
    if (i) text += ',';
    text += batch[i];
  }
  text += ']';
  deliver_(text);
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

void EventHub::forget_page() {
  std::lock_guard lock(mutex_);
  listeners_.clear();
  queue_.clear();
}

bool EventHub::has_listeners(const std::string& event) const {
  std::lock_guard lock(mutex_);
  return listeners_.contains(event);
}

}  // namespace zorv::shell
