/*
 * Checks the gate between a token's permissions and the window that runs the tools. A JSON-RPC
 * message goes into mcp_gate_tool_call with the token's Permissions and a handler, and the tests
 * look at both ends: the outcome, and what the handler received. A refused tools/call is answered
 * by the gate itself, an allowed one is forwarded, at times with a narrower argument, and a
 * tools/list reply is filtered on its way back. The table tests cover the requirements those
 * decisions are read from.
 */
#include "agents/permission_gate.h"

#include "agents/tool_permissions.h"
#include "agents/tool_permissions_text.h"
#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::agents {
namespace {

namespace json = common::json;
using settings::AreaPermission;
using settings::Permissions;

// Dereferences the parse result unchecked, so it is only for text known to be valid JSON.
json::Value parsed(std::string_view text) { return *json::parse(text); }

// The forwarding function as a window that echoes what reached it, and lists `tools`.
struct EchoWindow {
  // Compact text of each message in order of arrival; an empty list proves that the gate answered
  // by itself.
  std::vector<std::string> forwarded;
  // When set, this answers every method, not only tools/list; when empty, the window replies with
  // an empty result.
  std::string tools_reply;

  // The returned function holds a pointer to this object, so the window must outlive it and stay
  // where it is.
  MessageHandler handler() {
    return [this](const json::Value& message, const Permissions&) -> McpOutcome {
      forwarded.push_back(json::to_compact(message));
      if (!tools_reply.empty()) return parsed(tools_reply);
      return parsed(R"({"id":1,"jsonrpc":"2.0","result":{}})");
    };
  }
};

// Flattens an outcome to one string: a marker for silence, "!" before a failure's text, compact
// JSON for a reply. The last step expects a json::Value and throws on a WrittenReply, so handlers
// that return written text are tested without this helper.
std::string gated(const std::string& message, const Permissions& permissions, EchoWindow& window) {
  const McpOutcome outcome = mcp_gate_tool_call(parsed(message), permissions, window.handler());
  if (std::holds_alternative<NoReply>(outcome)) return "<no reply>";
  if (auto* failure = std::get_if<McpFailure>(&outcome)) return "!" + failure->text;
  return json::to_compact(std::get<json::Value>(outcome));
}

// Builds the expected error reply, with keys in alphabetical order as in the compact text it is
// compared with. The id is raw JSON, so a text id brings its own quotes, and the message is not
// escaped. In JSON-RPC, -32602 stands for invalid params.
std::string refusal(std::string_view id, std::string_view text) {
  return R"({"error":{"code":-32602,"message":")" + std::string(text) + R"("},"id":)" + std::string(id) +
         R"(,"jsonrpc":"2.0"})";
}

// The exact count makes a tool added to or lost from the table fail here. Comparing whole vectors
// also fixes the order of requirements, which matters because a refusal names the first one that
// is unmet.
TEST(ToolPermissionTable, HoldsTheHundredAndFiveToolsWithTheirRequirementsInTableOrder) {
  const ToolPermissions& table = load_tool_permissions();
  EXPECT_EQ(table.size(), 105u);
  EXPECT_EQ(table.at("sop_upload"),
            (std::vector<Requirement>{{Area::Sharing, AreaPermission::Edit}, {Area::Sops, AreaPermission::Read}}));
  EXPECT_EQ(table.at("template_apply"),
            (std::vector<Requirement>{{Area::Editing, AreaPermission::Edit}, {Area::Library, AreaPermission::Read}}));
  EXPECT_EQ(table.at("list_screenshots"), (std::vector<Requirement>{{Area::Screenshots, AreaPermission::Read}}));
  EXPECT_TRUE(tool_permissions_text().starts_with("{"));
}

// Of the eight entries only "good" survives. "one_bad" shows that a single unreadable requirement
// drops the whole tool: keeping just the readable one would let the tool run on less than its
// entry asks for.
TEST(ToolPermissionTable, LeavesOutEveryToolWhoseRequirementsDoNotRead) {
  const ToolPermissions table = parse_tool_permissions(R"({"tools":{
    "good":["library:read","docs:edit"], "empty":[], "not_a_list":"library:read", "bad_area":["files:read"],
    "bad_level":["library:none"], "no_colon":["library"], "not_text":[1], "one_bad":["library:read","x:edit"]}})");
  EXPECT_EQ(table.size(), 1u);
  EXPECT_TRUE(table.contains("good"));
  EXPECT_TRUE(parse_tool_permissions("not json").empty());
}

TEST(PermissionGate, RefusesWhatTheTokenMayNotCallWithoutForwardingIt) {
  // Areas left unset are None, so this token meets the first requirement of sop_upload and fails
  // on the second.
  Permissions sharing_edit;
  sharing_edit.sharing = AreaPermission::Edit;
  struct Case {
    std::string what;
    std::string message;
    Permissions permissions;
    std::string expected;
  };
  // The id decides how a refusal is delivered: 7, "s" and an explicit null are echoed in an error
  // reply, while a message with no id is a notification and gets no reply at all, even when
  // refused.
  const std::vector<Case> cases = {
      {"an edit tool for a reader", R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"apply_edits"}})",
       Permissions::all(AreaPermission::Read),
       refusal("7",
               "Permission denied: apply_edits needs Video editing: Edit, and this token has Video editing: Read. "
               "Ask the owner to change this token's permissions in Vantorix Desktop → Settings → AI agents.")},
      {"the first unmet requirement is named",
       R"({"jsonrpc":"2.0","id":"s","method":"tools/call","params":{"name":"sop_upload"}})",
       Permissions::all(AreaPermission::None),
       refusal(R"("s")",
               "Permission denied: sop_upload needs Sharing and publishing: Edit, and this token has Sharing "
               "and publishing: None. Ask the owner to change this token's permissions in Vantorix Desktop "
               "→ Settings → AI agents.")},
      {"then the second", R"({"jsonrpc":"2.0","id":null,"method":"tools/call","params":{"name":"sop_upload"}})",
       sharing_edit,
       refusal("null",
               "Permission denied: sop_upload needs Guides (SOPs): Read, and this token has Guides (SOPs): "
               "None. Ask the owner to change this token's permissions in Vantorix Desktop → Settings → AI "
               "agents.")},
      {"a tool the table lacks", R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"rm_rf"}})",
       Permissions::all(AreaPermission::Edit), refusal("1", "Unknown tool: rm_rf")},
      {"no name", R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{}})",
       Permissions::all(AreaPermission::Edit), refusal("1", "Unknown tool: (none)")},
      {"a name that is no text", R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":5}})",
       Permissions::all(AreaPermission::Edit), refusal("1", "Unknown tool: (none)")},
      {"no params", R"({"jsonrpc":"2.0","id":1,"method":"tools/call"})", Permissions::all(AreaPermission::Edit),
       refusal("1", "Unknown tool: (none)")},
      {"a refused notification", R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"apply_edits"}})",
       Permissions::all(AreaPermission::Read), "<no reply>"},
      {"images without screenshots",
       R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_videos","arguments":{"type":"images"}}})",
       [] {
         // Every other area is readable, so the refusal can only come from the images type, which
         // asks for Screenshots: Read on top of the tool's own needs.
         Permissions p = Permissions::all(AreaPermission::Read);
         p.screenshots = AreaPermission::None;
         return p;
       }(),
       refusal("2",
               "Permission denied: list_videos with type images needs Screenshots: Read, and this token has "
               "Screenshots: None. Ask the owner to change this token's permissions in Vantorix Desktop → "
               "Settings → AI agents.")},
  };
  for (const Case& c : cases) {
    // A new window for each case, so that one forwarded message cannot be blamed on a later case.
    EchoWindow window;
    EXPECT_EQ(gated(c.message, c.permissions, window), c.expected) << c.what;
    EXPECT_TRUE(window.forwarded.empty()) << c.what;
  }
}

// Without screenshots, type "all" is forwarded as "videos" instead of being refused. A type that
// is no text, or is absent, goes on as it came, and a token that may read screenshots keeps "all".
TEST(PermissionGate, NarrowsListVideosForTokensWithoutScreenshots) {
  Permissions no_screenshots = Permissions::all(AreaPermission::Read);
  no_screenshots.screenshots = AreaPermission::None;
  struct Case {
    std::string arguments;
    Permissions permissions;
    std::string forwarded_arguments;
  };
  const std::vector<Case> cases = {
      {R"({"type":"all"})", no_screenshots, R"({"type":"videos"})"},
      {R"({"type":"videos"})", no_screenshots, R"({"type":"videos"})"},
      {R"({"type":7})", no_screenshots, R"({"type":7})"},
      {R"({})", no_screenshots, R"({})"},
      {R"({"type":"all"})", Permissions::all(AreaPermission::Read), R"({"type":"all"})"},
  };
  for (const Case& c : cases) {
    EchoWindow window;
    // Written with its keys already in alphabetical order, so the forwarded text can be compared
    // whole and any other change to the message would show.
    const std::string message = R"({"id":1,"jsonrpc":"2.0","method":"tools/call","params":{"arguments":)" +
                                c.arguments + R"(,"name":"list_videos"}})";
    gated(message, c.permissions, window);
    // Stops the test here, because the next check indexes the first forwarded message.
    ASSERT_EQ(window.forwarded.size(), 1u) << c.arguments;
    EXPECT_EQ(window.forwarded[0], R"({"id":1,"jsonrpc":"2.0","method":"tools/call","params":{"arguments":)" +
                                       c.forwarded_arguments + R"(,"name":"list_videos"}})")
        << c.arguments;
  }
}

// The filter follows the request's method, not the shape of the reply: the same tool list comes
// back untouched when the request was a ping.
TEST(PermissionGate, ListsOnlyTheToolsTheTokenMayUseInTheWindowsOrder) {
  EchoWindow window;
  window.tools_reply =
      R"({"id":1,"jsonrpc":"2.0","result":{"tools":[{"name":"get_video"},{"name":"apply_edits"},{"name":"made_up"},)"
      R"({"title":"no name"},"list_videos",{"name":"list_videos"},{"name":"sop_upload"}]}})";
  // With Read everywhere, apply_edits and sop_upload drop out for needing Edit, made_up for being
  // absent from the table, and the two entries without a readable name for having nothing to look
  // up. Two of seven remain, in their old order.
  Permissions permissions = Permissions::all(AreaPermission::Read);
  EXPECT_EQ(gated(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})", permissions, window),
            R"({"id":1,"jsonrpc":"2.0","result":{"tools":[{"name":"get_video"},{"name":"list_videos"}]}})");
  // Another method's reply is passed on as it came.
  EXPECT_EQ(gated(R"({"jsonrpc":"2.0","id":1,"method":"ping"})", permissions, window),
            json::to_compact(parsed(window.tools_reply)));
}

TEST(PermissionGate, PassesTheWindowsFailuresAndSilenceOnUnchanged) {
  const MessageHandler failing = [](const json::Value&, const Permissions&) -> McpOutcome {
    return McpFailure{"Vantorix is busy"};
  };
  const MessageHandler silent = [](const json::Value&, const Permissions&) -> McpOutcome { return NoReply{}; };
  const json::Value list = parsed(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
  // Compared as whole outcomes, so a failure turned into an error reply would not pass, even with
  // the same text.
  EXPECT_EQ(mcp_gate_tool_call(list, Permissions::all(AreaPermission::Edit), failing),
            McpOutcome(McpFailure{"Vantorix is busy"}));
  EXPECT_EQ(mcp_gate_tool_call(list, Permissions::all(AreaPermission::Edit), silent), McpOutcome(NoReply{}));
}

// The window's replies arrive as the text it wrote: a tool list is read to be filtered, anything
// else goes on unread, byte for byte.
TEST(PermissionGate, ReadsAWrittenToolListAndPassesOtherWrittenRepliesOnUnread) {
  std::string written;
  // Captures the text by reference, so each new assignment to it changes what the window answers
  // next.
  const MessageHandler window = [&written](const json::Value&, const Permissions&) -> McpOutcome {
    return WrittenReply{written};
  };
  const Permissions permissions = Permissions::all(AreaPermission::Read);
  written = R"({"jsonrpc":"2.0","id":1,"result":{"tools":[{"name":"apply_edits"},{"name":"get_video"}]}})";
  // The filtered list comes back as a parsed value, no longer as the window's own text.
  EXPECT_EQ(mcp_gate_tool_call(parsed(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"), permissions, window),
            McpOutcome(parsed(R"({"id":1,"jsonrpc":"2.0","result":{"tools":[{"name":"get_video"}]}})")));
  // The spaces after the commas would vanish if the gate parsed this reply and wrote it again.
  written = R"({"jsonrpc":"2.0", "id":2, "result":{"content":[]}})";
  EXPECT_EQ(mcp_gate_tool_call(parsed(R"({"jsonrpc":"2.0","id":2,"method":"ping"})"), permissions, window),
            McpOutcome(WrittenReply{written}));
  // Cut off after "result": a list that cannot be read cannot be filtered, so the request fails
  // instead of passing the raw text on.
  written = R"({"jsonrpc":"2.0","id":1,"result":)";
  EXPECT_EQ(mcp_gate_tool_call(parsed(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"), permissions, window),
            McpOutcome(McpFailure{std::string(kUnreadableAnswer)}));
}

}  // namespace
}  // namespace vantorix::agents
