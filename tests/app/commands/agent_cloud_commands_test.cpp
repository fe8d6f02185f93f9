#include "app/commands/agent_cloud_commands.h"

#include "agents/cloud_calls.h"
#include "cloud/cloud_fixture.h"
#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "support/command_harness.h"
#include "support/https_stand_in.h"
#include "support/temporary_folder.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using test_support::CommandHarness;
using Answer = test_support::UploadFixture::FunctionAnswer;

class AgentCloudCommands : public test_support::UploadFixture {
 protected:
  // Moves the object out from behind cloud_, so the pointer must not be used for calls afterwards.
  AgentCloudCommands() { harness_.states().manage(std::move(*cloud_)); }

  std::string call(const std::string& command, const std::string& arguments) {
    return CommandHarness::marked_text(harness_.call(command, arguments, "main", std::chrono::seconds(30)));
  }

  CommandHarness harness_{agent_cloud_commands()};
};

// Each operation of the three tables, called with every allowed key, a null one and a stranger:
// the backend meets the operation's function and kind with only the allowed keys that hold a value.
TEST_F(AgentCloudCommands, EveryOperationReachesItsFunctionWithOnlyItsAllowedKeys) {
  const std::vector<std::pair<std::string, std::span<const agents::CloudOperation>>> commands = {
      {"media_cloud_call", agents::media_operations()},
      {"bug_cloud_call", agents::bug_operations()},
      {"doc_cloud_call", agents::doc_operations()},
  };
  // Counted so that an empty table, whose loop would check nothing, cannot pass.
  std::size_t operations = 0;
  for (const auto& [command, table] : commands) {
    for (const agents::CloudOperation& operation : table) {
      ++operations;
      // The function answers with the arguments it got, so the command's reply shows what crossed
      // to the backend.
      answer(std::string(operation.path), [](const json::Value& args) { return Answer{json::to_compact(args)}; });
      json::Value sent = json::Value::object({{"stranger", json::Value(1)}});
      json::Value expected = json::Value::object();
      // The key list has a fixed size and is padded with empty entries, so the first empty one
      // ends it.
      for (std::size_t i = 0; i < operation.keys.size() && !operation.keys[i].empty(); ++i) {
        const std::string key(operation.keys[i]);
        // The second key is sent as null and left out of the expected arguments. For keys a, b and
        // c, the command gets stranger, a, b and c, and the backend must see a and c.
        if (i == 1) {
          sent.set(key, json::Value(nullptr));  // a null value counts as absent
        } else {
          sent.set(key, json::Value(key + "-value"));
          expected.set(key, json::Value(key + "-value"));
        }
      }
      const std::string arguments =
          R"({"call":")" + std::string(operation.call) + R"(","args":)" + json::to_compact(sent) + "}";
      EXPECT_EQ(call(command, arguments), R"({"ok":true,"value":)" + json::to_compact(expected) + "}")
          << command << " " << operation.call;
      const auto calls = calls_to(operation.path);
      // Stops before back() is taken from an empty list; the last entry is the call just made.
      ASSERT_FALSE(calls.empty()) << operation.path;
      EXPECT_EQ(calls.back().kind, operation.kind) << operation.path;
      EXPECT_EQ(calls.back().args, expected) << operation.path;
    }
  }
  EXPECT_EQ(operations, 37U) << "the three tables hold 13, 4 and 20 operations";
}

TEST_F(AgentCloudCommands, ArgumentsKeepOnlyTheAllowedKeysThatHoldAValue) {
  answer("docArticles:get", [](const json::Value& args) { return Answer{json::to_compact(args)}; });
  answer("aiVoiceover:recentJobs", [](const json::Value& args) { return Answer{json::to_compact(args)}; });
  answer("bugReports:agentFormats", [](const json::Value& args) { return Answer{json::to_compact(args)}; });
  // Arguments that are null, absent or made up of strangers all reach the function as an empty
  // object. Values of allowed keys keep their type, so 10 stays a number.
  const struct {
    std::string command;
    std::string arguments;
    std::string reply;
  } rows[] = {
      {"doc_cloud_call", R"({"call":"get","args":{"articleId":"a1","extra":1,"document":{"blocks":[]}}})",
       R"({"ok":true,"value":{"articleId":"a1"}})"},
      {"media_cloud_call", R"({"call":"voiceoverRecent","args":{"videoId":null,"limit":10}})",
       R"({"ok":true,"value":{"limit":10}})"},
      {"bug_cloud_call", R"({"call":"formats","args":null})", R"({"ok":true,"value":{}})"},
      {"bug_cloud_call", R"({"call":"formats"})", R"({"ok":true,"value":{}})"},
      {"bug_cloud_call", R"({"call":"formats","args":{"reportId":"r1"}})", R"({"ok":true,"value":{}})"},
  };
  for (const auto& row : rows) EXPECT_EQ(call(row.command, row.arguments), row.reply) << row.arguments;
}

// The list in the error names the operations of that command's own table: "get" exists for
// documents but is unknown to bug_cloud_call. Arguments that are an array, text or a number are
// refused, while null is accepted as none.
TEST_F(AgentCloudCommands, RefusedCallsSendNothing) {
  const struct {
    std::string command;
    std::string arguments;
    std::string failure;
  } rows[] = {
      {"doc_cloud_call", R"({"call":"get","args":["a1"]})", "!Expected an object of arguments"},
      {"doc_cloud_call", R"({"call":"get","args":"a1"})", "!Expected an object of arguments"},
      {"media_cloud_call", R"({"call":"list","args":3})", "!Expected an object of arguments"},
      {"media_cloud_call", R"({"call":"deleteEverything","args":{}})",
       "!invalid args `call` for command `media_cloud_call`: unknown variant `deleteEverything`, expected one of "
       "`list`, `prepareUpload`, `finishUpload`, `searchGifs`, `gifStatus`, `voiceoverStatus`, `voiceoverGenerate`, "
       "`voiceoverJob`, `voiceoverRecent`, `voiceoverRegenerate`, `templateList`, `templateGet`, `templateSave`"},
      {"bug_cloud_call", R"({"call":"get","args":{}})",
       "!invalid args `call` for command `bug_cloud_call`: unknown variant `get`, expected one of `formats`, "
       "`recordingContext`, `save`, `diagnostics`"},
  };
  for (const auto& row : rows) EXPECT_EQ(call(row.command, row.arguments), row.failure) << row.arguments;
  // Checked once after all rows, so a single request from any of them fails the test.
  EXPECT_TRUE(backend_.requests().empty());
}

// What decides is whether the function's error carries data. With it, the command succeeds with
// "ok":false and the data as an object a caller can act on, such as the revision of a conflict;
// without it, the command itself fails with the message.
TEST_F(AgentCloudCommands, TheFunctionsErrorDataIsAReplyAndOtherFailuresAreTheCommandsError) {
  answer("docArticles:save", [](const json::Value&) {
    return Answer{std::nullopt, "Conflict", R"({"code":"conflict","revision":4,"message":"Changed"})"};
  });
  answer("kb:categories", [](const json::Value&) { return Answer{std::nullopt, "Server Error"}; });
  EXPECT_EQ(call("doc_cloud_call", R"({"call":"save","args":{"articleId":"a1"}})"),
            R"({"error":{"code":"conflict","message":"Changed","revision":4},"ok":false})");
  EXPECT_EQ(call("doc_cloud_call", R"({"call":"categories","args":null})"), "!Server Error");
}

// Signed out of a web application that keeps sessions (none is stored): every allow-listed call
// fails with the sign-in sentence and reaches no backend.
class AgentCloudCommandsSignedOut : public test_support::CloudFixture {
 protected:
  AgentCloudCommandsSignedOut() {
    // Only the feature request is answered; any other path, a session request included, gets a
    // 404.
    web_.handle([](const test_support::CloudStandIn::Request& request) -> test_support::CloudStandIn::Answer {
      if (request.target == "/api/features") return session_features();
      return {404, "{}"};
    });
    // Leaves cloud_ null, so nothing in the base class can reach the object that was moved away.
    harness_.states().manage(std::move(*std::exchange(cloud_, nullptr)));
  }

  CommandHarness harness_{agent_cloud_commands()};
};

// The rows cover all three commands, with and without arguments, since the sign-in failure must
// not depend on either.
TEST_F(AgentCloudCommandsSignedOut, EveryCallAsksToSignInAndSendsNothing) {
  const struct {
    std::string command;
    std::string arguments;
  } rows[] = {
      {"media_cloud_call", R"({"call":"list","args":{"limit":5}})"},
      {"media_cloud_call", R"({"call":"voiceoverStatus","args":null})"},
      {"bug_cloud_call", R"({"call":"save","args":{"reportId":"r1"}})"},
      {"doc_cloud_call", R"({"call":"categories"})"},
      {"doc_cloud_call", R"({"call":"get","args":{"articleId":"a1"}})"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CommandHarness::marked_text(harness_.call(row.command, row.arguments, "main", std::chrono::seconds(30))),
              "!Sign in to Vantorix first")
        << row.command << " " << row.arguments;
  }
  EXPECT_TRUE(backend_.requests().empty());
}

// doc_fetch_image over the real HTTP client, against an HTTPS server on 127.0.0.1 that the client
// reaches under public-looking names resolved for the test.
class ArticleImages : public test_support::CloudFixture {
 protected:
  // The port is known only once the server member exists, and the name entries must be in place
  // before make_cloud builds the client that uses them. The second name also leads to the server,
  // so a redirect that was followed would succeed and be noticed.
  ArticleImages() {
    const std::string port = std::to_string(storage_.port());
    test_resolve_ = {"images.example.com:" + port + ":127.0.0.1", "cdn.example.com:" + port + ":127.0.0.1"};
    make_cloud();
    harness_.states().manage(std::move(*std::exchange(cloud_, nullptr)));
  }
  // SSL_CERT_FILE makes OpenSSL trust the test's own authority, without which the server's
  // certificate would be refused. The environment belongs to the whole process, so TearDown takes
  // the entry out again for later tests.
  void SetUp() override { ::setenv("SSL_CERT_FILE", certificates_.ca_file.c_str(), 1); }
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

  std::string link(const std::string& path, const std::string& host = "images.example.com") const {
    return "https://" + host + ":" + std::to_string(storage_.port()) + path;
  }
  std::string fetch(const std::string& path) {
    const std::string arguments = json::to_compact(json::Value::object({{"url", link(path)}}));
    return CommandHarness::marked_text(harness_.call("doc_fetch_image", arguments, "main", std::chrono::seconds(60)));
  }
  // An empty type sends no Content-Type header at all, and sends_length set to false leaves the
  // client to find the end of the body by itself.
  void serve(const std::string& path, std::string body, std::string type = "image/png", bool sends_length = true) {
    test_support::HttpsStandIn::Answer answer{200, std::move(body), sends_length, std::nullopt, {}};
    if (!type.empty()) answer.headers.emplace_back("Content-Type", std::move(type));
    storage_.answer(path, std::move(answer));
  }

  // Declared in order of need: the folder holds the certificate files, and the server starts with
  // those certificates.
  test_support::TemporaryFolder certificate_folder_;
  test_support::TestCertificates certificates_ = test_support::make_test_certificates(certificate_folder_.path());
  test_support::HttpsStandIn storage_{certificates_};
  CommandHarness harness_{agent_cloud_commands()};
};

TEST_F(ArticleImages, AnswersTheImageAsItArrivedAndFollowsNoRedirect) {
  // Bytes that are not valid UTF-8 and a line break pair would be changed by any handling as text.
  // The type's charset parameter must not stop the image either.
  const std::string png = "\x89PNG\r\n\x1A\n" + std::string(5000, '\x01');
  serve("/a.png", png, "image/png; charset=binary");
  EXPECT_EQ(fetch("/a.png"), png);
  storage_.answer("/moved.png", {302, "", true, std::nullopt, {{"Location", link("/a.png", "cdn.example.com")}}});
  EXPECT_EQ(fetch("/moved.png"), "!The image could not be downloaded");
  // Still one request, the direct one above: the redirect's target was never asked for.
  EXPECT_EQ(storage_.requests("/a.png"), 1);
}

// The type is compared with its case, so "Image/PNG" is refused, and so is one with a control
// character in it or none at all.
TEST_F(ArticleImages, WantsAnImageTypeAndA2xxStatus) {
  const struct {
    std::string type;
    std::string expected;
  } types[] = {
      {"image/webp", "RIFF"},
      {"image/svg+xml", "RIFF"},
      {"Image/PNG", "!That link is not an image"},
      {"text/html", "!That link is not an image"},
      {"", "!That link is not an image"},
      {"image/png\x01", "!That link is not an image"},
  };
  for (const auto& row : types) {
    serve("/typed", "RIFF", row.type);
    EXPECT_EQ(fetch("/typed"), row.expected) << row.type;
  }
  // 204 is a 2xx status, so it passes that check and fails only for its empty body, hence the
  // different sentence.
  for (const int status : {404, 500, 204}) {
    storage_.answer("/status", {status, status == 204 ? "" : "x", true, std::nullopt, {{"Content-Type", "image/png"}}});
    EXPECT_EQ(fetch("/status"), status == 204 ? "!The image is empty" : "!The image could not be downloaded") << status;
  }
}

// The bound is counted on the bytes as they arrive, whether or not the server states a length.
TEST_F(ArticleImages, TakesFortyMebibytesAndNotAByteMore) {
  // 40 × 1024 × 1024 bytes.
  constexpr std::size_t kBound = 41'943'040;
  serve("/exact", std::string(kBound, 'v'), "image/png", false);
  // On failure only the first 80 characters are printed: enough for an error sentence, without 40
  // MiB of image in the log.
  const std::string exact = fetch("/exact");
  EXPECT_EQ(exact.size(), kBound) << exact.substr(0, 80);
  serve("/over", std::string(kBound + 1, 'v'), "image/png", false);
  EXPECT_EQ(fetch("/over"), "!The image is too large");
  // One byte over again, this time with the length stated beforehand; the answer must be the same.
  serve("/announced", std::string(kBound + 1, 'v'), "image/png", true);
  EXPECT_EQ(fetch("/announced"), "!The image is too large");
  serve("/empty", "", "image/png", false);
  EXPECT_EQ(fetch("/empty"), "!The image is empty");
}

TEST(ImageMimeType, TellsPngJpegAndWebpByTheirFirstBytes) {
  const auto type_of = [](std::string_view bytes) -> std::string {
    auto type = agents::image_mime_type(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return type ? std::string(type->first) + " " + std::string(type->second) : "none";
  };
  using namespace std::string_view_literals;
  // Each signature stands beside itself one byte short: eight and seven bytes for PNG, three and
  // two for JPEG, thirteen and twelve for WebP, which needs a byte after its mark. The sv suffix
  // keeps the zero bytes in the WebP texts, where a length taken from a C string would end at the
  // first.
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"\x89PNG\r\n\x1A\n"sv, "image/png png"},
      {"\x89PNG\r\n\x1A"sv, "none"},
      {"\xFF\xD8\xFF"sv, "image/jpeg jpg"},
      {"\xFF\xD8"sv, "none"},
      {"RIFF\0\0\0\0WEBPV"sv, "image/webp webp"},
      {"RIFF\0\0\0\0WEBP"sv, "none"},
      {"GIF89a"sv, "none"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(type_of(bytes), expected) << expected;
}

}  // namespace
}  // namespace vantorix::app::commands
