// Feeds arbitrary bytes to the endpoint as one request: the head parser and every check must
// answer with one of the endpoint's statuses, a parsed head must keep its limits, and only an
// accepted JSON object (never a nested batch element) may reach the handler. The bytes after
// the head are the body; the stored token is "vtl_fuzz", so fuzzed heads can pass the token check.
#include "agents/mcp_request.h"
#include "agents/request_head.h"
#include "agents/token_store.h"
#include "common/json/value.h"
#include "settings/local_mcp_tokens.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <variant>

namespace agents = vantorix::agents;
namespace json = vantorix::common::json;
namespace settings = vantorix::settings;

namespace {

constexpr std::uint16_t kPort = 47823;

agents::TokenStore& token_store() {
  // The folder does not exist: the first use's write fails, as a failed write may.
  static agents::TokenStore store(
      std::filesystem::path("/nonexistent/vantorix-fuzz"),
      {settings::make_stored_token("id", "fuzz", settings::TokenAccess::Edit, std::nullopt, "vtl_fuzz", 1)},
      [] { return std::uint64_t{2}; });
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t head_end = bytes.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return 0;
  auto head = agents::parse_request_head(bytes.substr(0, head_end + 4));
  if (!head) return 0;
  if (head->fields.size() > agents::kMaxHeaderFields || head->method.empty() || head->target.empty()) std::abort();
  auto length = agents::announced_body_length(*head);
  if (auto* refusal = std::get_if<agents::HttpResponse>(&length)) {
    if (refusal->status != 400 && refusal->status != 411 && refusal->status != 413) std::abort();
    return 0;
  }
  if (std::get<std::uint64_t>(length) > agents::kMaxBodyBytes) std::abort();
  const agents::MessageHandler handler = [](const json::Value& message, const settings::Permissions&) {
    if (!message.is_object()) std::abort();
    return agents::McpOutcome(agents::NoReply{});
  };
  const auto response = agents::answer_request(
      *head, bytes.substr(head_end + 4), kPort, token_store(), [] { return true; }, handler);
  static const std::set<std::uint16_t> kStatuses = {202, 200, 400, 401, 403, 404, 405, 415};
  if (!kStatuses.contains(response.status)) std::abort();
  return 0;
}
