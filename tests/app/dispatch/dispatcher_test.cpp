/*
 * Sends requests through a dispatcher built on a small table of test commands and checks the
 * replies. A request carries a name, a window label and a JSON or byte payload; the dispatcher
 * finds the row, reads the arguments in the row's order, calls the function and answers through a
 * Responder. The fixture's `call` waits on a future, so a test can treat in-place commands and
 * tasks alike. Counter is the one managed state, and a test whose command needs it has to register
 * it first. The last test uses Responder alone.
 */
#include "app/dispatch/dispatcher.h"

#include "app/dispatch/command_binding.h"
#include "app/dispatch/command_errors.h"
#include "app/startup/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::app {
namespace {

namespace json = common::json;
using common::AppError;
using common::Result;

struct Counter {
  std::uint64_t total = 0;
};

struct Item {
  std::string name;
  std::uint32_t count = 0;
};
// Both fields are required, so an object without `count` is refused, while an extra key such as
// `more` is ignored.
constexpr auto json_record(json::Tag<Item>) {
  return json::record<Item>("Item", json::required("name", &Item::name), json::required("count", &Item::count));
}

// Adds `by` (and `extra` when given) to the counter; fails on a zero total so failures show.
Result<std::uint64_t> add(common::Guarded<Counter>& counter, std::uint64_t by, std::optional<std::uint64_t> extra) {
  // The guard is held until the return, so the sum handed back is the one this call made, even
  // when the function runs as a task on another thread.
  auto c = counter.lock();
  c->total += by + extra.value_or(0);
  // The total is tested, not `by`: adding 0 to a fresh counter fails, but adding 0 to a counter at
  // 5 gives 5.
  if (c->total == 0) return AppError::message("Nothing to add");
  return c->total;
}

std::string echo_text(std::string text) { return text; }
json::Value echo_any(json::Value value) { return value; }
std::size_t count_values(std::vector<json::Value> values) { return values.size(); }
Item echo_item(Item item) { return item; }
double echo_number(double n) { return n; }
bool echo_bool(bool b) { return b; }
std::string echo_optional(std::optional<std::string> text) { return text.value_or("<none>"); }
std::uint32_t echo_u32(std::uint32_t n) { return n; }

Result<RawBytes> reversed_body(CommandRequest& request) {
  // A JSON payload gives a null pointer here, so the command itself refuses the wrong kind of
  // body.
  auto* bytes = std::get_if<RawBytes>(&request.payload);
  if (bytes == nullptr) return AppError::message("Expected file bytes");
  std::string out(bytes->bytes.rbegin(), bytes->bytes.rend());
  return RawBytes{std::move(out)};
}

std::string window_of(std::string_view label) { return std::string(label); }

// Each served row pairs a name with a function and one reader per parameter, in the order of the
// parameters. That order is also the order in which failures are found. `add` and `echo_text`
// appear again as tasks, so both ways of running can be compared on the same function.
std::vector<CommandSpec> test_rows() {
  std::vector<CommandSpec> rows;
  rows.push_back(
      in_place("add", &add, state<Counter>("Counter"), arg<std::uint64_t>("by"), optional_arg<std::uint64_t>("extra")));
  rows.push_back(in_place("echo_text", &echo_text, arg<std::string>("text")));
  rows.push_back(in_place("echo_any", &echo_any, arg<json::Value>("value")));
  rows.push_back(in_place("count_values", &count_values, arg<std::vector<json::Value>>("values")));
  rows.push_back(in_place("echo_item", &echo_item, arg<Item>("item")));
  rows.push_back(in_place("echo_number", &echo_number, arg<double>("n")));
  rows.push_back(in_place("echo_bool", &echo_bool, arg<bool>("b")));
  rows.push_back(in_place("echo_optional", &echo_optional, optional_arg<std::string>("text")));
  rows.push_back(in_place("echo_u32", &echo_u32, arg<std::uint32_t>("n")));
  rows.push_back(in_place("reversed_body", &reversed_body, raw_request).byte_reply());
  rows.push_back(in_place("window_of", &window_of, calling_window));
  rows.push_back(task("task_add", &add, state<Counter>("Counter"), arg<std::uint64_t>("by"),
                      optional_arg<std::uint64_t>("extra")));
  rows.push_back(task("blocking_echo", &echo_text, arg<std::string>("text")).blocking());
  // This row has a name and no function. The dispatcher has to turn it down just like a name that
  // isn't in the table.
  CommandSpec unserved;
  unserved.name = "not_served_yet";
  rows.push_back(std::move(unserved));
  return rows;
}

class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest()
      : runtime_(Runtime::Sizes{2, 2}),
        windows_(host_, tokens_, 0),
        app_(states_, runtime_, windows_, events_, folders_),
        table_(test_rows()),
        dispatcher_(table_, app_, states_, runtime_) {}

  // The parse result is dereferenced without a check, so `args` has to be valid JSON.
  static CommandRequest json_call(std::string name, std::string_view args, std::string label = "main") {
    return CommandRequest{std::move(name), std::move(label), *json::parse(args), {}};
  }

  // Dispatches and waits for the one reply (tasks answer from another thread).
  std::optional<Reply> call(CommandRequest request) {
    // The promise and the count are shared with the reply callback because a late task may still
    // answer after this function has given up waiting.
    auto promise = std::make_shared<std::promise<Reply>>();
    auto future = promise->get_future();
    auto count = std::make_shared<std::atomic<int>>(0);
    if (!dispatcher_.dispatch(std::move(request), Responder([promise, count](Reply r) {
                                // Only the first reply sets the promise, since setting it a second
                                // time would throw.
                                if (count->fetch_add(1) == 0) promise->set_value(std::move(r));
                              }))) {
      // No value stands for a request that was turned down and, below, for a reply that didn't
      // come within ten seconds. Tests therefore assert the reply before reading it.
      return std::nullopt;
    }
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return std::nullopt;
    return future.get();
  }

  // Byte replies keep their content in `bytes`, the other kinds in `text`; this lets one table
  // compare successes and failures alike.
  static std::string text_of(const Reply& reply) {
    return std::visit(
        [](const auto& r) -> std::string {
          if constexpr (std::is_same_v<std::decay_t<decltype(r)>, BytesReply>)
            return r.bytes;
          else
            return r.text;
        },
        reply);
  }

  // The least a Host can be: it ignores window changes and exit, and reports no monitor.
  struct SilentHost : Host {
    void window_changed(std::string_view, const WindowRecord&) override {}
    std::optional<app::MonitorInfo> primary_monitor() const override { return std::nullopt; }
    void exiting() override {}
  };

  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse, and the later ones are constructed from the earlier: `windows_` from `host_` and
  // `tokens_`, `app_` from the five before it, and `dispatcher_` last of all.
  StateRegistry states_;
  Runtime runtime_;
  SilentHost host_;
  web_shell::WindowTokens tokens_;
  web_shell::EventHub events_;
  web_shell::AssetScope folders_;
  Windows windows_;
  Application app_;
  CommandTable table_;
  Dispatcher dispatcher_;
};

TEST_F(DispatcherTest, MatchesNamesExactly) {
  // Near misses: one letter short or long, another case, a space at either end, an empty name, and
  // the row without a function.
  for (std::string name : {"echo_tex", "echo_textt", "Echo_text", "echo_text ", " echo_text", "", "not_served_yet"}) {
    EXPECT_FALSE(call(json_call(name, R"({"text":"x"})"))) << "name: [" << name << "]";
  }
  auto reply = call(json_call("echo_text", R"({"text":"x"})"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::get<JsonReply>(*reply).text, R"("x")");
}

// One request and its expected answer. With `ok` false, `expected` is the whole failure text, so a
// change of wording fails the test too.
struct ArgumentCase {
  const char* command;
  const char* args;  // JSON; nullptr for a byte body
  bool ok;
  std::string expected;  // compact JSON reply, or the failure text
};

TEST_F(DispatcherTest, ReadsArgumentsByTheirRules) {
  // The rows below share this one counter, so their order counts. Adding 0 fails only because the
  // total is still 0 at that point; after the row that adds 2, the same request would succeed with
  // 2.
  states_.manage(Counter{});
  // A missing key and a null are different things for a required argument: `echo_any` accepts null
  // but not `{}`. An optional argument takes both as absent. 4294967296 is 2^32, one more than a
  // u32 can hold, and the whole number 7 read as a double comes back as 7.0.
  const std::vector<ArgumentCase> cases = {
      {"echo_text", "{}", false,
       "invalid args `text` for command `echo_text`: command echo_text missing required key text"},
      {"echo_text", "[]", false,
       "invalid args `text` for command `echo_text`: command echo_text missing required key text"},
      {"echo_text", nullptr, false,
       "invalid args `text` for command `echo_text`: command echo_text expected a value for key text but the IPC "
       "call used a bytes payload"},
      {"echo_text", R"({"text":null})", false,
       "invalid args `text` for command `echo_text`: invalid type: null, expected a string"},
      {"echo_text", R"({"text":3})", false,
       "invalid args `text` for command `echo_text`: invalid type: integer `3`, expected a string"},
      {"echo_text", R"({"Text":"a","text":"b","other":1})", true, R"("b")"},
      {"add", R"({"by":"3"})", false, "invalid args `by` for command `add`: invalid type: string \"3\", expected u64"},
      {"add", R"({"by":-1})", false, "invalid args `by` for command `add`: invalid value: integer `-1`, expected u64"},
      {"add", R"({"by":1.5})", false,
       "invalid args `by` for command `add`: invalid type: floating point `1.5`, expected u64"},
      {"add", R"({"by":0})", false, "Nothing to add"},
      {"add", R"({"by":2,"extra":null})", true, "2"},
      {"add", R"({"by":1,"extra":"x"})", false,
       "invalid args `extra` for command `add`: invalid type: string \"x\", expected u64"},
      {"echo_u32", R"({"n":4294967296})", false,
       "invalid args `n` for command `echo_u32`: invalid value: integer `4294967296`, expected u32"},
      {"echo_any", R"({"value":null})", true, "null"},
      {"echo_any", "{}", false,
       "invalid args `value` for command `echo_any`: command echo_any missing required key value"},
      {"count_values", R"({"values":[1,"a",null]})", true, "3"},
      {"count_values", R"({"values":{}})", false,
       "invalid args `values` for command `count_values`: invalid type: map, expected a sequence"},
      {"echo_item", R"({"item":{"name":"a","count":2,"more":true}})", true, R"({"name":"a","count":2})"},
      {"echo_item", R"({"item":{"name":"a"}})", false,
       "invalid args `item` for command `echo_item`: missing field `count`"},
      {"echo_number", R"({"n":7})", true, "7.0"},
      {"echo_number", R"({"n":-2.5})", true, "-2.5"},
      {"echo_bool", R"({"b":1})", false,
       "invalid args `b` for command `echo_bool`: invalid type: integer `1`, expected a boolean"},
      {"echo_optional", "{}", true, R"("<none>")"},
      {"echo_optional", R"({"text":null})", true, R"("<none>")"},
      {"echo_optional", R"({"text":"t"})", true, R"("t")"},
  };
  for (const auto& c : cases) {
    CommandRequest request =
        c.args ? json_call(c.command, c.args) : CommandRequest{c.command, "main", RawBytes{"ab"}, {}};
    auto reply = call(std::move(request));
    ASSERT_TRUE(reply) << c.command << " " << (c.args ? c.args : "<bytes>");
    EXPECT_EQ(std::holds_alternative<JsonReply>(*reply), c.ok) << c.command << " " << (c.args ? c.args : "<bytes>");
    EXPECT_EQ(text_of(*reply), c.expected) << c.command << " " << (c.args ? c.args : "<bytes>");
  }
}

TEST_F(DispatcherTest, StopsAtTheFirstArgumentThatFails) {
  // The state is missing and `by` is wrong too: the state comes first, and the command never runs.
  auto reply = call(json_call("add", R"({"by":"x"})"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::get<FailureReply>(*reply).text, command_errors::state_not_managed("Counter", "add"));
  EXPECT_EQ(std::get<FailureReply>(*reply).text, "state not managed for field `Counter` on command `add`");

  // With the state in place and `by` valid, the read gets as far as `extra`. The total staying at
  // 0 shows that the function wasn't called with the 5 already read.
  states_.manage(Counter{});
  reply = call(json_call("add", R"({"by":5,"extra":"bad"})"));
  EXPECT_TRUE(std::holds_alternative<FailureReply>(*reply));
  EXPECT_EQ(states_.find<Counter>()->lock()->total, 0u) << "a failed argument read leaves no trace";
}

TEST_F(DispatcherTest, HandsRawBodiesAndTheCallingWindowOver) {
  // The length is given because the body holds a zero byte, where a plain literal would be cut off
  // at three bytes.
  auto reply = call(CommandRequest{"reversed_body", "main", RawBytes{std::string("abc\0d", 5)}, {}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::get<BytesReply>(*reply).bytes, std::string("d\0cba", 5));

  reply = call(json_call("reversed_body", "{}"));
  EXPECT_EQ(std::get<FailureReply>(*reply).text, "Expected file bytes");

  reply = call(json_call("window_of", "{}", "recorder"));
  EXPECT_EQ(std::get<JsonReply>(*reply).text, R"("recorder")");
}

TEST_F(DispatcherTest, InPlaceAnswersBeforeReturningAndTasksAnswerLater) {
  states_.manage(Counter{});
  std::optional<Reply> in_place_reply;
  // The callback writes to a local by reference, which is fine for an in-place command, as it has
  // answered by the time dispatch returns.
  ASSERT_TRUE(dispatcher_.dispatch(json_call("add", R"({"by":1})"), Responder([&](Reply r) { in_place_reply = r; })));
  ASSERT_TRUE(in_place_reply) << "answered before dispatch returned";

  // A task with a bad argument is handled at once; its failure arrives afterwards, once.
  auto reply = call(json_call("task_add", R"({"by":"x"})"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::get<FailureReply>(*reply).text,
            "invalid args `by` for command `task_add`: invalid type: string \"x\", expected u64");
  // The counter stands at 1 from the in-place call and the failed task added nothing, so 1 + 2 =
  // 3.
  reply = call(json_call("task_add", R"({"by":2})"));
  EXPECT_EQ(std::get<JsonReply>(*reply).text, "3");
  reply = call(json_call("blocking_echo", R"({"text":"b"})"));
  EXPECT_EQ(std::get<JsonReply>(*reply).text, R"("b")");
}

// Copies of a Responder share one answer. Replying through the copy makes the original's reply
// return false, and destroying both afterwards adds nothing more.
TEST(Responder, AnswersExactlyOnceAndNeverLeavesARequestUnanswered) {
  std::vector<Reply> replies;
  {
    Responder responder([&](Reply r) { replies.push_back(std::move(r)); });
    Responder copy = responder;
    EXPECT_TRUE(copy.reply(JsonReply{"1"}));
    EXPECT_FALSE(responder.reply(JsonReply{"2"}));
  }
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(std::get<JsonReply>(replies[0]).text, "1");

  replies.clear();
  {
    // Going out of scope without a reply sends the abandoned failure, so a command that forgets to
    // answer still ends its request. `replies` is declared outside the block because the callback
    // runs during destruction.
    Responder dropped([&](Reply r) { replies.push_back(std::move(r)); });
  }
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(std::get<FailureReply>(replies[0]).text, kCommandAbandoned);
}

}  // namespace
}  // namespace vantorix::app
