#pragma once
// Events and channel messages for the page, sent from any thread and delivered on the main
// thread in the order they were sent. Whatever is queued when the main loop gets to it goes
// to the page in one delivery, so a burst of level events costs one script evaluation.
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
  // `wake` asks the main loop to call flush() soon; `deliver` hands one batch (a JSON array of
  // {"event", "payload"} or {"channel", "message"} entries) to the page. Both run as given:
  // wake on any thread, deliver inside flush().
  EventHub(std::function<void()> wake, std::function<void(const std::string& batch_json)> deliver);

  // Queues an event for every listener of `event`; does nothing when nobody listens.
  void emit(const std::string& event, const nlohmann::json& payload);
  // The same with the payload already written as JSON text (kept byte for byte).
  void emit_json(const std::string& event, const std::string& payload_json);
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
  void enqueue(std::string entry_json);

  std::function<void()> wake_;
  std::function<void(const std::string&)> deliver_;
  mutable std::mutex mutex_;
  std::vector<std::string> queue_;  // each entry is one JSON object
  bool wake_pending_ = false;
  std::map<std::string, std::set<long>> listeners_;
  long next_listener_ = 1;
};

}  // namespace zorv::shell
