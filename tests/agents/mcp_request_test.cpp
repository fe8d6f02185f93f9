/*
 * Checks how answer_messages turns the handler's outcomes into one HTTP response, for a single
 * message and for batches, including a written reply that is not valid JSON.
 */
#include "agents/mcp_request.h"

#include "agents/mcp_outcome.h"
#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::agents {
namespace {

namespace json = common::json;
using settings::AreaPermission;
using settings::Permissions;

// The window's written replies: a single one goes out byte for byte, a batch's are read into one list.
TEST(McpAnswers, SendAWrittenReplyAsWrittenAndReadWrittenRepliesIntoABatch) {
  // The id picks the outcome: 3 gives no reply, 4 a cut-off text, others a full reply. The spaces
  // after its commas reveal whether the text was passed on unchanged or parsed and written again.
  const MessageHandler window = [](const json::Value& message, const Permissions&) -> McpOutcome {
    const std::string id = json::to_compact(*message.find("id"));
    if (id == "3") return NoReply{};
    if (id == "4") return WrittenReply{"{\"id\":4,"};
    return WrittenReply{R"({"jsonrpc":"2.0", "id":)" + id + R"(, "result":{}})"};
  };
  const Permissions permissions = Permissions::all(AreaPermission::Edit);
  const HttpResponse single =
      answer_messages(*json::parse(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), permissions, window);
  EXPECT_EQ(single.status, 200);
  EXPECT_EQ(single.body, R"({"jsonrpc":"2.0", "id":1, "result":{}})");

  const HttpResponse batch = answer_messages(
      *json::parse(R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"jsonrpc":"2.0","id":3,"method":"ping"},)"
                   R"({"jsonrpc":"2.0","id":2,"method":"ping"}])"),
      permissions, window);
  // Three messages give two entries in message order, since id 3 has no reply. Rewriting drops the
  // spaces and sorts the keys.
  EXPECT_EQ(batch.status, 200);
  EXPECT_EQ(batch.body, R"([{"id":1,"jsonrpc":"2.0","result":{}},{"id":2,"jsonrpc":"2.0","result":{}}])");

  const HttpResponse unreadable = answer_messages(
      *json::parse(R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"jsonrpc":"2.0","id":4,"method":"ping"}])"),
      permissions, window);
  // One unreadable reply fails the whole batch, so the good answer for id 1 is dropped too.
  EXPECT_EQ(unreadable.status, 503);
  EXPECT_EQ(
      unreadable.body,
      R"({"error":{"code":-32603,"message":"Vantorix could not complete the request"},"id":null,"jsonrpc":"2.0"})");
}

}  // namespace
}  // namespace vantorix::agents
