/*
 * Sends commands through the dispatcher and waits on the calling thread for the reply. Both call
 * forms build a request and meet in dispatch(), which turns the responder's callback into a
 * future. The static helpers then read the reply variant as text.
 */
#include "support/command_harness.h"

#include "common/json/json.h"

#include <chrono>
#include <future>
#include <memory>
#include <type_traits>
#include <variant>

namespace vantorix::test_support {

// Members are built in the order of their declaration, so table_ already holds the rows when
// dispatcher_ takes it.
CommandHarness::CommandHarness(std::vector<app::CommandSpec> rows)
    : runtime_(app::Runtime::Sizes{2, 2}),
      windows_(host_, tokens_, 0),
      app_(*states_, runtime_, windows_, events_, folders_),
      table_(std::move(rows)),
      dispatcher_(table_, app_, *states_, runtime_) {}

CommandHarness::~CommandHarness() {
  runtime_.shutdown();
  // Reset by hand because states_ is declared first and would otherwise be destroyed last, after
  // events_ and windows_.
  states_.reset();
}

std::vector<std::string> CommandHarness::take_window_log() {
  std::vector<std::string> log;
  for (const auto& [op, record] : take_window_changes()) log.push_back(op + " " + record.config.label);
  return log;
}

std::optional<app::Reply> CommandHarness::call(std::string name, std::string_view arguments, std::string label,
                                               std::chrono::seconds reply_within) {
  auto parsed = common::json::parse(arguments);
  // Text that does not parse never reaches the dispatcher, and the caller sees the same empty
  // result as for an unserved name.
  if (!parsed) return std::nullopt;
  return dispatch(app::CommandRequest{std::move(name), std::move(label), *std::move(parsed), {}}, reply_within);
}

std::optional<app::Reply> CommandHarness::call_raw(std::string name,
                                                   const std::vector<std::pair<std::string, std::string>>& headers,
                                                   std::string bytes, std::string label) {
  app::CommandRequest request{std::move(name), std::move(label), app::RawBytes{std::move(bytes)}, {}};
  for (const auto& [header, value] : headers) request.headers.add(header, value);
  return dispatch(std::move(request));
}

std::optional<app::Reply> CommandHarness::dispatch(app::CommandRequest request, std::chrono::seconds reply_within) {
  // Shared with the responder, so a reply that comes after the time-out still finds a living
  // promise and is simply dropped.
  auto promise = std::make_shared<std::promise<app::Reply>>();
  auto future = promise->get_future();
  const bool served = dispatcher_.dispatch(
      std::move(request), app::Responder([promise](app::Reply reply) { promise->set_value(std::move(reply)); }));
  if (!served || future.wait_for(reply_within) != std::future_status::ready) return std::nullopt;
  return future.get();
}

std::string CommandHarness::text_of(const app::Reply& reply) {
  return std::visit(
      [](const auto& r) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, app::BytesReply>)
          return r.bytes;
        else
          return r.text;
      },
      reply);
}

bool CommandHarness::is_success(const app::Reply& reply) {
  return std::holds_alternative<app::JsonReply>(reply) || std::holds_alternative<app::BytesReply>(reply);
}

std::string CommandHarness::marked_text(const std::optional<app::Reply>& reply) {
  if (!reply) return "<no reply>";
  // A failure with the text "denied" becomes "!denied"; a success keeps its text unchanged.
  return (is_success(*reply) ? "" : "!") + text_of(*reply);
}

}  // namespace vantorix::test_support
