#pragma once
// Events and channel messages for the page, sent from any thread and delivered on the main
// thread in the order they were sent. Whatever is queued when the main loop gets to it goes
// to the page in one delivery, so a burst of level events costs one script evaluation. Frequent
// readings (the two audio sources' levels) may wait a little for company: they ride along with
// the next delivery, at the latest kCoalesceMs after the first of them was queued.
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorv::shell {

class EventHub {
 public:
  // Long enough for both sources' levels (one every 96 ms each) to share a delivery, short enough
  // for a meter to look live.
  static constexpr int kCoalesceMs = 100;

  // `wake` asks the main loop to call flush() after the given delay in ms (0: as soon as it
  // can); `deliver` hands one batch (a JSON array of {"event", "payload"} or {"channel",
  // "message"} entries) to the page. Both run as given: wake on any thread, deliver inside flush().
  EventHub(std::function<void(int delay_ms)> wake, std::function<void(const std::string& batch_json)> deliver);

  // Queues an event for every listener of `event`; does nothing when nobody listens.
  void emit(const std::string& event, const nlohmann::json& payload);
  // The same with the payload already written as JSON text (kept byte for byte).
  void emit_json(const std::string& event, const std::string& payload_json);
  // The same for a frequent reading that may wait up to kCoalesceMs for the next delivery.
  void emit_json_coalesced(const std::string& event, const std::string& payload_json);
  // Queues a message for a page channel.
  void send_channel(long channel_id, const nlohmann::json& message);
  // Main thread: delivers everything queued so far in one batch.
  void flush();

  long add_listener(const std::string& event);
  void remove_listener(const std::string& event, long id);
  bool has_listeners(const std::string& event) const;
  // A new page replaced the old one: its listeners and queued deliveries are gone with it.
  void forget_page();

 private:
  void enqueue(std::string entry_json, bool may_wait = false);

  std::function<void(int)> wake_;
  std::function<void(const std::string&)> deliver_;
  mutable std::mutex mutex_;
  std::vector<std::string> queue_;  // each entry is one JSON object
  bool wake_pending_ = false;       // a flush comes as soon as the main loop can
  bool late_wake_pending_ = false;  // a flush comes within kCoalesceMs
  std::map<std::string, std::set<long>> listeners_;
  long next_listener_ = 1;
};

}  // namespace zorv::shell
