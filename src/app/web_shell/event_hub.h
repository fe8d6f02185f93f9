#pragma once

#include "common/json/value.h"
#include "common/result.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::app::web_shell {

// Where the hub delivers the frames of one window's event connection.
// Thread-safe: send() may be called from any thread; it must not block.
class EventChannel {
 public:
  virtual ~EventChannel() = default;
  virtual void send(std::shared_ptr<const std::string> frame) = 0;
};

// Events to the windows of the interface: to every window, or to the windows with one label.
// A frame is {"event":"name","id":N,"payload":…}, N counting every event of the run from 1.
// Thread-safe; no lock is held while a channel sends.
class EventHub {
 public:
  // Channels are held weakly: a closed connection simply drops out.
  void attach(std::string label, std::weak_ptr<EventChannel> channel);

  // A listener inside the core for one event from any source (the core or the interface's own
  // emits), run on the emitting thread after the windows got the frame. Kept for the whole run.
  // It must not block and must not emit the same event again.
  void listen(std::string event, std::function<void(const common::json::Value& payload)> listener);

  void emit(std::string_view event, const common::json::Value& payload);
  void emit_to(std::string_view label, std::string_view event, const common::json::Value& payload);

  // A message of the window `sender`, {"emit":"name","target":null|"label","payload":…}, for an
  // event the interface declares (interface_events.h): relayed to every window or to the
  // target's windows, its frame tagged {…,"sender":"<label>"}. Fails with the reason, and relays
  // nothing, for any other message.
  common::Result<void> relay_from_interface(std::string_view sender, std::string_view message);

 private:
  struct Listener {
    std::string label;
    std::weak_ptr<EventChannel> channel;
  };

  // To the windows labelled `*label` (every window for null); `sender` is the relaying window's.
  void deliver(const std::string* label, std::string_view event, const common::json::Value& payload,
               std::string_view sender = {});

  std::atomic<std::uint64_t> next_id_ = 1;
  struct CoreListener {
    std::string event;
    std::shared_ptr<const std::function<void(const common::json::Value&)>> run;
  };

  std::mutex mutex_;  // guards the two lists
  std::vector<Listener> listeners_;
  std::vector<CoreListener> core_listeners_;
};

}  // namespace vantorix::app::web_shell
