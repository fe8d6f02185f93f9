#include "cloud/backend_call.h"

#include "cloud/tokens.h"
#include "cloud_fixture.h"
#include "common/json/json.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using test_support::CloudFixture;
using test_support::CloudStandIn;

// Dereferences the parse result unchecked, so the text passed in must be valid JSON.
json::Value parsed(std::string_view text) { return *json::parse(text); }

TEST(CloudErrorText, WordsEachKindOfErrorReply) {
  struct Row {
    std::string body;
    long status;
    std::string text;
  };
  // Text in `errorData`, either a string or an object's `message`, wins over `errorMessage` once
  // trimmed, unless it is blank. Numbers and arrays there are passed over. From `errorMessage` the
  // first line is used, and the first row also loses its request id, the `Uncaught Error: ` prefix
  // and the stack line, leaving `Video not found`. The HTTP status is worded when neither field is
  // present, while a blank `errorMessage` gives an empty text.
  const Row rows[] = {
      {R"j({"status":"error","errorMessage":"[Request ID: 1] Server Error\nUncaught Error: Video not found\n    at handler (x.js:1)"})j",
       500, "Video not found"},
      {R"({"status":"error","errorData":{"message":"   "},"errorMessage":"Plain sentence"})", 500, "Plain sentence"},
      {R"({"status":"error","errorData":"  Quota reached  "})", 400, "Quota reached"},
      {R"({"status":"error","errorData":{"message":"Not yours"},"errorMessage":"other"})", 400, "Not yours"},
      {R"({"status":"error","errorData":42,"errorMessage":"Numbers are ignored"})", 400, "Numbers are ignored"},
      {R"({"status":"error","errorData":[1],"errorMessage":"Arrays too"})", 400, "Arrays too"},
      {R"({"status":"error"})", 400, "Vantorix request failed (400 Bad Request)"},
      {R"({"status":"error","errorMessage":"   "})", 400, ""},
      {R"({"status":"error","errorMessage":"First line\nsecond"})", 400, "First line"},
      {R"(["not","an","object"])", 503, "Vantorix request failed (503 Service Unavailable)"},
      {R"({"status":"error"})", 599, "Vantorix request failed (599 <unknown status code>)"},
  };
  for (const Row& row : rows) EXPECT_EQ(cloud_error_text(parsed(row.body), row.status), row.text) << row.body;
}

TEST(BackendReplies, ReadValuesErrorDataAndTypedRecords) {
  // A success without a `value` reads as null. That is fine for a caller who wants the raw value,
  // but a typed record cannot be made from it.
  const BackendReply no_value{200, parsed(R"({"status":"success"})")};
  EXPECT_TRUE(reply_value(no_value)->is_null());
  EXPECT_EQ(reply_record<CreateResult>(no_value).error().display(),
            "Project data error: invalid type: null, expected struct CreateResult");

  const BackendReply lacking{200, parsed(R"({"status":"success","value":{"other":1}})")};
  EXPECT_EQ(reply_record<CreateResult>(lacking).error().display(), "Project data error: missing field `videoId`");
  // A record may also come as an array holding its fields in order, so `["v1"]` fills video_id.
  const BackendReply positional{200, parsed(R"({"status":"success","value":["v1"]})")};
  EXPECT_EQ(reply_record<CreateResult>(positional)->video_id, "v1");
  const BackendReply no_share{200, parsed(R"({"status":"success","value":{"shareToken":null}})")};
  EXPECT_EQ(reply_record<VisibilityResult>(no_share)->share_token, std::nullopt);

  // Success is the body's word, never the HTTP status.
  const BackendReply success_500{500, parsed(R"({"status":"success","value":7})")};
  EXPECT_EQ(reply_value(success_500)->to_u64(), 7u);
  const BackendReply failure_200{200, parsed(R"({"status":"failed","errorMessage":"No"})")};
  EXPECT_EQ(reply_value(failure_200).error().display(), "No");

  // Unlike cloud_error_text, reply_outcome hands over `errorData` as it stands: a blank message or
  // an empty string still counts as data. A null counts as absent, and the outcome falls back to
  // `errorMessage`.
  const BackendReply data{400, parsed(R"({"status":"error","errorData":{"message":"  "},"errorMessage":"Plain"})")};
  auto outcome = reply_outcome(data);
  ASSERT_TRUE(std::holds_alternative<BackendErrorData>(outcome));
  EXPECT_EQ(json::to_compact(std::get<BackendErrorData>(outcome).data), R"({"message":"  "})");
  const BackendReply empty_text{400, parsed(R"({"status":"error","errorData":""})")};
  EXPECT_TRUE(std::holds_alternative<BackendErrorData>(reply_outcome(empty_text)));
  const BackendReply null_data{400, parsed(R"({"status":"error","errorData":null,"errorMessage":"Plain"})")};
  ASSERT_TRUE(std::holds_alternative<common::AppError>(reply_outcome(null_data)));
  EXPECT_EQ(std::get<common::AppError>(reply_outcome(null_data)).display(), "Plain");
}

class BackendCallTest : public CloudFixture {};

TEST_F(BackendCallTest, PostsThePathArgumentsAndFormatWithTheToken) {
  backend_.handle([](const CloudStandIn::Request&) {
    return CloudStandIn::Answer{200, R"({"status":"success","value":{"ok":true}})"};
  });
  // The token is passed in, so this call has no reason to ask the web application for one; the
  // last check holds it to that.
  auto reply =
      send_backend_call(*cloud_, "token-1", {"mutation", "videos:rename", parsed(R"({"id":"v","title":"A"})"), {}});
  ASSERT_TRUE(reply) << reply.error().display();
  EXPECT_EQ(json::to_compact(*reply_value(*reply)), R"({"ok":true})");
  const auto requests = backend_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/api/mutation");
  EXPECT_EQ(requests[0].header("authorization"), "Bearer token-1");
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  EXPECT_EQ(requests[0].header("user-agent"), "VantorixDesktop/0.1.1");
  EXPECT_EQ(requests[0].header("accept"), "*/*");
  // Compared as text, so the order of the keys and the lack of spaces are part of the check.
  EXPECT_EQ(requests[0].body, R"({"path":"videos:rename","args":{"id":"v","title":"A"},"format":"json"})");
  EXPECT_TRUE(web_.requests().empty());
}

TEST_F(BackendCallTest, UnreadableBodiesAndMissingServersFailWithTheirSentences) {
  // The second body begins as valid JSON but has text after the object, which makes the whole
  // unreadable. The sentence quotes the HTTP status even when that is 200 OK.
  backend_.handle([](const CloudStandIn::Request& request) {
    if (request.target == "/api/query") return CloudStandIn::Answer{502, "<html>Bad gateway</html>", "text/html"};
    return CloudStandIn::Answer{200, R"({"status":"success"} trailing)"};
  });
  EXPECT_EQ(send_backend_call(*cloud_, "t", {"query", "a:b", json::Value::object(), {}}).error().display(),
            "Vantorix returned an unreadable response (502 Bad Gateway)");
  EXPECT_EQ(send_backend_call(*cloud_, "t", {"action", "a:b", json::Value::object(), {}}).error().display(),
            "Vantorix returned an unreadable response (200 OK)");

  // A port nobody listens on.
  test_support::write_file_text(data_.path() / "settings.json",
                                R"({"webUrl":"http://127.0.0.1:9","convexUrl":"http://127.0.0.1:9"})");
  make_cloud();
  auto refused = send_backend_call(*cloud_, "t", {"query", "a:b", json::Value::object(), {}});
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().display().starts_with("Network error: ")) << refused.error().display();
}

TEST_F(BackendCallTest, SendsNothingWhenNoTokenComes) {
  // The web application offers sessions but the secret store holds none, so the call stops after
  // the features probe.
  web_.handle([](const CloudStandIn::Request&) { return session_features(); });
  auto result = call_cloud_function(*cloud_, {"query", "a:b", json::Value::object(), {}});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().display(), "Sign in to Vantorix first");
  EXPECT_TRUE(backend_.requests().empty());
  // The features probe, and nothing else, reached the web application.
  ASSERT_EQ(web_.requests().size(), 1u);
  EXPECT_EQ(web_.requests()[0].target, "/api/features");
}

}  // namespace
}  // namespace vantorix::cloud
