/*
 * Passes each agent message to the library window as an event and holds the calling thread on a
 * future until the reply comes back. forward() waits for the host, enters a promise in the pending
 * map under a fresh id, sends, then waits; respond() takes the promise out by that id and fulfils
 * it. One mutex covers the start-up flags and another the map, and shut_down() takes them one
 * after the other, never nested.
 */
#include "agents/mcp_bridge.h"

#include "agents/token_access.h"

#include <utility>

namespace vantorix::agents {
namespace {

namespace json = common::json;

json::Value permissions_value(const settings::Permissions& p) {
  json::Value value = json::Value::object();
  value.set("editing", area_permission_text(p.editing));
  value.set("export", area_permission_text(p.export_));
  value.set("sharing", area_permission_text(p.sharing));
  value.set("library", area_permission_text(p.library));
  value.set("screenshots", area_permission_text(p.screenshots));
  value.set("sops", area_permission_text(p.sops));
  value.set("docs", area_permission_text(p.docs));
  value.set("bugs", area_permission_text(p.bugs));
  return value;
}

}  // namespace

McpBridge::McpBridge(LibraryWindowSender send, BridgeWaits waits) : send_(std::move(send)), waits_(waits) {}

bool McpBridge::wait_for_host() {
  std::unique_lock lock(host_mutex_);
  // Shut-down also satisfies the predicate, so the wait ends at once; the second test then gives
  // false even if the host was ready.
  return host_changed_.wait_for(lock, waits_.host_ready, [this] { return is_host_ready_ || is_shut_down_; }) &&
         !is_shut_down_;
}

McpOutcome McpBridge::forward(const json::Value& message, const settings::Permissions& permissions) {
  if (!wait_for_host()) return McpFailure{std::string(kStillStarting)};
  const std::uint64_t id = next_request_id_.fetch_add(1);

  std::future<std::optional<McpAnswer>> answer;
  {
    std::lock_guard lock(pending_mutex_);
    // Read under the lock that shut_down() sets it under: a request already past wait_for_host()
    // could otherwise enter a slot after the map was emptied and wait out the whole answer time.
    if (is_ending_) return McpFailure{std::string(kNoAnswerInTime)};
    answer = pending_.try_emplace(id).first->second.get_future();
  }
  json::Value payload = json::Value::object();
  payload.set("access", has_edit_area(permissions) ? "edit" : "read");
  payload.set("message", message);
  payload.set("permissions", permissions_value(permissions));
  payload.set("requestId", id);
  if (!send_(payload)) {
    remove_pending_reply(id);
    return McpFailure{std::string(kWindowUnreachable)};
  }
  const auto arrived = answer.wait_for(waits_.answer);
  // Needed after a timeout; after an answer respond() has already erased the entry and this does
  // nothing.
  remove_pending_reply(id);
  if (arrived != std::future_status::ready) return McpFailure{std::string(kNoAnswerInTime)};
  try {
    auto response = answer.get();
    if (!response) return NoReply{};
    return std::visit([](auto& reply) -> McpOutcome { return std::move(reply); }, *response);
  } catch (const std::future_error&) {
    // The slot was dropped unanswered (the process is ending).
    return McpFailure{std::string(kNoAnswerInTime)};
  }
}

void McpBridge::set_host_ready() {
  {
    // The flag changes under the mutex so that a waiter cannot test it, miss the notification and
    // then sleep.
    std::lock_guard lock(host_mutex_);
    is_host_ready_ = true;
  }
  host_changed_.notify_all();
}

void McpBridge::respond(std::uint64_t request_id, std::optional<McpAnswer> response) {
  Slot slot;
  {
    std::lock_guard lock(pending_mutex_);
    auto found = pending_.find(request_id);
    if (found == pending_.end()) return;
    // Taking the slot out under the lock means a second answer with the same id finds nothing, so
    // set_value() runs once per promise.
    slot = std::move(found->second);
    pending_.erase(found);
  }
  slot.set_value(std::move(response));
}

void McpBridge::remove_pending_reply(std::uint64_t request_id) {
  std::lock_guard lock(pending_mutex_);
  pending_.erase(request_id);
}

void McpBridge::shut_down() {
  {
    std::lock_guard lock(host_mutex_);
    is_shut_down_ = true;
  }
  host_changed_.notify_all();
  // Declared outside the locked block, so the promises are destroyed after the lock is released.
  std::map<std::uint64_t, Slot> dropped;
  {
    std::lock_guard lock(pending_mutex_);
    is_ending_ = true;
    dropped.swap(pending_);
  }
  // `dropped` goes out of scope here: slots destroyed unanswered wake their waiters.
}

}  // namespace vantorix::agents
