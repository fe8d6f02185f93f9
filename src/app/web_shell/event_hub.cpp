/*
 * Delivers named events to attached channels and to listeners inside the application. emit,
 * emit_to and relay_from_interface all end in deliver, which builds one JSON frame, picks its
 * targets under the mutex and calls them after releasing it. Channels are held weakly, so the hub
 * does not keep a closed window's channel alive.
 */
#include "app/web_shell/event_hub.h"

#include "app/web_shell/interface_events.h"
#include "common/json/json.h"

namespace vantorix::app::web_shell {

namespace json = common::json;

void EventHub::attach(std::string label, std::weak_ptr<EventChannel> channel) {
  std::lock_guard lock(mutex_);
  // Expired channels are dropped here, so the list does not keep growing as windows come and go;
  // deliver merely skips them.
  std::erase_if(listeners_, [](const Listener& listener) { return listener.channel.expired(); });
  listeners_.push_back({std::move(label), std::move(channel)});
}

void EventHub::listen(std::string event, std::function<void(const json::Value&)> listener) {
  // Shared ownership lets deliver copy a pointer under the lock and run the function after it.
  auto run = std::make_shared<const std::function<void(const json::Value&)>>(std::move(listener));
  std::lock_guard lock(mutex_);
  core_listeners_.push_back({std::move(event), std::move(run)});
}

void EventHub::emit(std::string_view event, const json::Value& payload) { deliver(nullptr, event, payload); }

void EventHub::emit_to(std::string_view label, std::string_view event, const json::Value& payload) {
  const std::string target(label);
  deliver(&target, event, payload);
}

void EventHub::deliver(const std::string* label, std::string_view event, const json::Value& payload,
                       std::string_view sender) {
  json::Value frame = json::Value::object();
  frame.set("event", event);
  frame.set("id", next_id_.fetch_add(1));
  frame.set("payload", payload);
  if (!sender.empty()) frame.set("sender", sender);
  // Serialised once; the channels share the same immutable text.
  auto text = std::make_shared<const std::string>(json::to_compact(frame));

  // These strong references keep the targets alive after the lock is released, and with no lock
  // held a listener may itself call emit or listen without a deadlock.
  std::vector<std::shared_ptr<EventChannel>> targets;
  std::vector<std::shared_ptr<const std::function<void(const json::Value&)>>> core_targets;
  {
    std::lock_guard lock(mutex_);
    for (const auto& listener : listeners_) {
      if (label != nullptr && listener.label != *label) continue;
      if (auto channel = listener.channel.lock()) targets.push_back(std::move(channel));
    }
    // The label narrows only the channels: listeners inside the application get a labelled event
    // too.
    for (const auto& listener : core_listeners_) {
      if (listener.event == event) core_targets.push_back(listener.run);
    }
  }
  for (const auto& channel : targets) channel->send(text);
  for (const auto& run : core_targets) (*run)(payload);
}

common::Result<void> EventHub::relay_from_interface(std::string_view sender, std::string_view message) {
  auto parsed = json::parse(message);
  if (!parsed || !parsed->is_object()) return common::AppError::message("An emit must be a JSON object");
  const json::Value* name = parsed->find("emit");
  if (name == nullptr || !name->is_string()) return common::AppError::message("An emit must name its event");
  if (!is_interface_event(name->as_string())) {
    return common::AppError::message("Windows may not emit \"" + name->as_string() + "\"");
  }
  const json::Value* payload = parsed->find("payload");
  const json::Value null_payload;
  const json::Value& body = payload != nullptr ? *payload : null_payload;
  const json::Value* target = parsed->find("target");
  // A missing target and a null one both mean everyone; another type is refused rather than
  // treated as a broadcast.
  if (target == nullptr || target->is_null()) {
    deliver(nullptr, name->as_string(), body, sender);
  } else if (target->is_string()) {
    deliver(&target->as_string(), name->as_string(), body, sender);
  } else {
    return common::AppError::message("An emit's target must be null or a window label");
  }
  return {};
}

}  // namespace vantorix::app::web_shell
