/*
 * Sends raw requests to the running local endpoint and compares the whole answer: status, header
 * lines and body. The fixture switches the endpoint on and creates a token for each test, and the
 * ready-made header lines are built from that port and token. A table then breaks one part of an
 * acceptable request after another, from the head through target, host, origin, method, token and
 * content type to the JSON itself. Rows that should pass send a ping and expect its answer. At the
 * end the fixture's window shows which messages went beyond the endpoint.
 */
#include "support/local_mcp_fixture.h"
#include "support/raw_http.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::agents {
namespace {

namespace json = common::json;
using test_support::exchange_raw;
using test_support::LocalMcpFixture;
using test_support::post_request;

// Exactly 40 bytes. Several rows write their Content-Length by hand as 40, so a change here must
// be made there too.
constexpr std::string_view kPing = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
// Bodies are compared byte for byte, so the order of the members matters: id, jsonrpc, result.
constexpr std::string_view kPong = R"({"id":1,"jsonrpc":"2.0","result":{}})";
// The answer when no usable bearer token was sent: no header, an empty one, the scheme alone,
// another scheme, or a token with a space inside.
constexpr std::string_view kMissingToken =
    R"({"error":{"code":-32600,"message":"Missing bearer token. Create one in Vantorix under Settings → AI agents and send it as Authorization: Bearer <token>."},"id":null,"jsonrpc":"2.0"})";
// The answer when a bearer token was sent but does not hold. One of 3 bytes, one of 4 + 197 = 201
// bytes, one with its prefix in capitals and one with a changed last character all get this same
// text, so the answer does not tell which check failed.
constexpr std::string_view kInvalidToken =
    R"({"error":{"code":-32600,"message":"This token is not valid. It may have been revoked or rotated in Vantorix Settings → AI agents."},"id":null,"jsonrpc":"2.0"})";
// Without a token the challenge names no error; the one below adds invalid_token, so a client can
// tell a missing token from a refused one.
constexpr std::string_view kMissingChallenge = "WWW-Authenticate: Bearer realm=\"Vantorix Desktop\"";
constexpr std::string_view kInvalidChallenge =
    "WWW-Authenticate: Bearer realm=\"Vantorix Desktop\", error=\"invalid_token\"";

// The message goes in without escaping, so it must hold no quotes or backslashes. The id is null,
// as JSON-RPC asks when the request's own id could not be read.
std::string error_body(int code, std::string_view message) {
  return R"({"error":{"code":)" + std::to_string(code) + R"(,"message":")" + std::string(message) +
         R"("},"id":null,"jsonrpc":"2.0"})";
}

// The head lines every response carries, then the extra one, if any.
std::string head_lines(const std::string& body, std::string_view extra) {
  // The type follows from the body: an empty one is announced as text/plain with length 0, and any
  // other as JSON. The result is compared as one string, so the order and spelling of the lines
  // count, and an extra header comes last.
  std::string lines = std::string("Content-Type: ") + (body.empty() ? "text/plain" : "application/json") +
                      "\nContent-Length: " + std::to_string(body.size()) +
                      "\nCache-Control: no-store\nConnection: close";
  if (!extra.empty()) lines += "\n" + std::string(extra);
  return lines;
}

class LocalMcpEndpoint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters for the strings: the Host line needs the port that enable returns, and the
    // Authorization line needs the token.
    fixture.host_ready();
    port = fixture.enable();
    token = fixture.create_token();
    // The port is part of the line because the endpoint refuses a host without a port or with
    // another one.
    host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    auth = "Authorization: Bearer " + token + "\r\n";
  }

  // Host, token and JSON content type, then `more`.
  std::string accepted_lines(std::string_view more = "") const {
    // Three header fields, each with its line end. What is passed as `more` must end its lines the
    // same way, and the blank line that closes the head is not included.
    return host + auth + "Content-Type: application/json\r\n" + std::string(more);
  }

  LocalMcpFixture fixture;
  std::uint16_t port = 0;
  std::string token;
  // Whole header lines with their line ends, kept apart so that a row can leave one out or replace
  // it.
  std::string host;
  std::string auth;
};

// One request and the answer it must get. The last two fields have defaults, so most rows stop at
// the body.
struct Row {
  std::string what;
  std::string request;
  unsigned status;
  std::string body;
  // A header line expected in the answer, not one that is sent.
  std::string extra_header = {};
  // Ends the sending side after the request. The two rows with an unfinished head or body set it,
  // since the end of the stream is what tells the server that no more bytes will come.
  bool close_sending = false;
};

TEST_F(LocalMcpEndpoint, AnswersEveryCheckInOrderWithItsStatusHeadAndBody) {
  // Used where a row writes a Host or Origin of its own and still needs the right port, so that
  // the name or scheme is what gets judged.
  const std::string p = std::to_string(port);
  // For rows that cannot use accepted_lines because they change or drop the host or the token.
  const std::string json_type = "Content-Type: application/json\r\n";
  // 129 arrays inside one another, closed correctly, so depth is the only reason to refuse it. The
  // answer is the same parse error as for JSON cut short.
  const std::string deep = std::string(129, '[') + std::string(129, ']');
  // 1 + 999,998 + 1 = 1,000,000 bytes, the largest body accepted. It is an object without a
  // method, which gets 202 and no body; a length of one more gets 413.
  const std::string padded_million = "{" + std::string(999'998, ' ') + "}";
  // Changes the last character to one that surely differs: "a", or "b" if it was "a" already.
  // Length and prefix stay right, so the shape of the token cannot be what refuses it.
  const std::string right_prefix_wrong_digest = token.substr(0, token.size() - 1) + (token.back() == 'a' ? "b" : "a");
  // Some rows show when an answer must come. The overlong head never ends its line, and the
  // request announcing 1,000,001 bytes sends none of them, yet both are answered while the sending
  // side is still open. The GET row has neither token nor content type and gets 405, so the method
  // is judged before them. In the mixed batch the answers keep the order of the requests, and the
  // notification between them leaves no entry.
  const std::vector<Row> rows = {
      // The head.
      {"a head that is not HTTP", "GARBAGE\r\n\r\n", 400, ""},
      {"a head cut off by the end of the stream", "POST /mcp HTTP/1.1\r\nHost: 127", 400, "", "", true},
      {"a head of more than 16,384 bytes", "POST /mcp HTTP/1.1\r\nX-Long: " + std::string(17'000, 'a'), 431, ""},
      {"65 header fields with the three accepted ones and the length",
       [&] {
         std::string fields;
         // 61 fields here, the three of accepted_lines and the Content-Length make 65, one more
         // than allowed.
         for (int i = 0; i < 61; ++i) fields += "X-" + std::to_string(i) + ": v\r\n";
         return post_request("/mcp", accepted_lines(fields), kPing);
       }(),
       400, ""},
      {"64 header fields in all",
       [&] {
         std::string fields;
         // 60 + 3 + 1 = 64 fields, the most that pass.
         for (int i = 0; i < 60; ++i) fields += "X-" + std::to_string(i) + ": v\r\n";
         return post_request("/mcp", accepted_lines(fields), kPing);
       }(),
       200, std::string(kPong)},
      {"empty lines before the request line", "\r\n\r\n" + post_request("/mcp", accepted_lines(), kPing), 400, ""},
      {"one empty line before the request line", "\r\n" + post_request("/mcp", accepted_lines(), kPing), 200,
       std::string(kPong)},
      {"a folded header line", post_request("/mcp", accepted_lines(" folded\r\n"), kPing), 400, ""},
      {"a header value of invalid UTF-8 is taken with replacement characters",
       post_request("/mcp", accepted_lines("X-Bytes: \xff\xfe\r\n"), kPing), 200, std::string(kPong)},
      // Length and body.
      {"a Transfer-Encoding, even beside a Content-Length",
       "POST /mcp HTTP/1.1\r\n" + accepted_lines("Transfer-Encoding: chunked\r\nContent-Length: 3\r\n") + "\r\n", 411,
       ""},
      {"a Content-Length of letters", "POST /mcp HTTP/1.1\r\n" + accepted_lines("Content-Length: ten\r\n") + "\r\n",
       400, ""},
      {"a Content-Length past 64 bits",
       "POST /mcp HTTP/1.1\r\n" + accepted_lines("Content-Length: 18446744073709551616\r\n") + "\r\n", 400, ""},
      {"Content-Length: +N",
       "POST /mcp HTTP/1.1\r\n" + accepted_lines("Content-Length: +40\r\n") + "\r\n" + std::string(kPing), 200,
       std::string(kPong)},
      {"a second, different Content-Length is not read",
       "POST /mcp HTTP/1.1\r\n" + accepted_lines("Content-Length: 40\r\nContent-Length: 7\r\n") + "\r\n" +
           std::string(kPing),
       200, std::string(kPong)},
      {"a body longer than its length is cut to it",
       "POST /mcp HTTP/1.1\r\n" + accepted_lines("Content-Length: 40\r\n") + "\r\n" + std::string(kPing) + "garbage",
       200, std::string(kPong)},
      {"Content-Length 1,000,001", "POST /mcp HTTP/1.1\r\n" + accepted_lines("Content-Length: 1000001\r\n") + "\r\n",
       413, error_body(-32600, "Request too large")},
      {"Content-Length 1,000,000", post_request("/mcp", accepted_lines(), padded_million), 202, ""},
      {"a short body", "POST /mcp HTTP/1.1\r\n" + accepted_lines("Content-Length: 40\r\n") + "\r\n{\"jsonrpc\"", 400,
       "", "", true},
      // Target, Host and Origin.
      {"/mcp with a query", post_request("/mcp?session=1", accepted_lines(), kPing), 200, std::string(kPong)},
      {"/mcp/", post_request("/mcp/", accepted_lines(), kPing), 200, std::string(kPong)},
      {"/MCP", post_request("/MCP", accepted_lines(), kPing), 404, ""},
      {"/mcp/x", post_request("/mcp/x", accepted_lines(), kPing), 404, ""},
      {"no Host", post_request("/mcp", auth + json_type, kPing), 403, error_body(-32600, "Host not allowed")},
      {"localhost without a port", post_request("/mcp", "Host: localhost\r\n" + auth + json_type, kPing), 403,
       error_body(-32600, "Host not allowed")},
      {"another port", post_request("/mcp", "Host: 127.0.0.1:1\r\n" + auth + json_type, kPing), 403,
       error_body(-32600, "Host not allowed")},
      {"a rebound name", post_request("/mcp", "Host: attacker.example:" + p + "\r\n" + auth + json_type, kPing), 403,
       error_body(-32600, "Host not allowed")},
      {"LOCALHOST in capitals", post_request("/mcp", "Host: LOCALHOST:" + p + "\r\n" + auth + json_type, kPing), 200,
       std::string(kPong)},
      {"[::1] with trailing spaces", post_request("/mcp", "Host: [::1]:" + p + "   \r\n" + auth + json_type, kPing),
       200, std::string(kPong)},
      {"Origin null", post_request("/mcp", accepted_lines("Origin: null\r\n"), kPing), 403,
       error_body(-32600, "Origin not allowed")},
      {"an https Origin", post_request("/mcp", accepted_lines("Origin: https://127.0.0.1:" + p + "\r\n"), kPing), 403,
       error_body(-32600, "Origin not allowed")},
      {"another site's Origin", post_request("/mcp", accepted_lines("Origin: http://attacker.example\r\n"), kPing), 403,
       error_body(-32600, "Origin not allowed")},
      {"an own Origin", post_request("/mcp", accepted_lines("Origin: http://Localhost:" + p + "\r\n"), kPing), 200,
       std::string(kPong)},
      // Method, before any token.
      {"GET", "GET /mcp HTTP/1.1\r\n" + host + "\r\n", 405, "", "Allow: POST"},
      {"OPTIONS", "OPTIONS /mcp HTTP/1.1\r\n" + host + "\r\n", 405, "", "Allow: POST"},
      {"post in lower case", "post" + post_request("/mcp", host + json_type, kPing).substr(4), 405, "", "Allow: POST"},
      // The bearer token.
      {"no Authorization", post_request("/mcp", host + json_type, kPing), 401, std::string(kMissingToken),
       std::string(kMissingChallenge)},
      {"an empty Authorization", post_request("/mcp", host + "Authorization:\r\n" + json_type, kPing), 401,
       std::string(kMissingToken), std::string(kMissingChallenge)},
      {"the scheme alone", post_request("/mcp", host + "Authorization: Bearer\r\n" + json_type, kPing), 401,
       std::string(kMissingToken), std::string(kMissingChallenge)},
      {"Basic", post_request("/mcp", host + "Authorization: Basic " + token + "\r\n" + json_type, kPing), 401,
       std::string(kMissingToken), std::string(kMissingChallenge)},
      {"a token with a space inside",
       post_request("/mcp", host + "Authorization: Bearer vtl_ab cd\r\n" + json_type, kPing), 401,
       std::string(kMissingToken), std::string(kMissingChallenge)},
      {"bearer in lower case with spaces around the token",
       post_request("/mcp", host + "Authorization: bearer    " + token + "   \r\n" + json_type, kPing), 200,
       std::string(kPong)},
      {"a 3-byte token", post_request("/mcp", host + "Authorization: Bearer vtl\r\n" + json_type, kPing), 401,
       std::string(kInvalidToken), std::string(kInvalidChallenge)},
      {"a 201-byte token",
       post_request("/mcp", host + "Authorization: Bearer vtl_" + std::string(197, 'a') + "\r\n" + json_type, kPing),
       401, std::string(kInvalidToken), std::string(kInvalidChallenge)},
      {"a token without vtl_",
       post_request("/mcp", host + "Authorization: Bearer VTL_" + token.substr(4) + "\r\n" + json_type, kPing), 401,
       std::string(kInvalidToken), std::string(kInvalidChallenge)},
      {"the right prefix with a wrong digest",
       post_request("/mcp", host + "Authorization: Bearer " + right_prefix_wrong_digest + "\r\n" + json_type, kPing),
       401, std::string(kInvalidToken), std::string(kInvalidChallenge)},
      // Content type and body.
      {"text/plain", post_request("/mcp", host + auth + "Content-Type: text/plain\r\n", kPing), 415,
       error_body(-32600, "Send Content-Type: application/json")},
      {"no Content-Type", post_request("/mcp", host + auth, kPing), 415,
       error_body(-32600, "Send Content-Type: application/json")},
      {"JSON with a charset, in capitals",
       post_request("/mcp", host + auth + "Content-Type: APPLICATION/JSON; charset=utf-8\r\n", kPing), 200,
       std::string(kPong)},
      {"no Content-Length: an empty body", "POST /mcp HTTP/1.1\r\n" + accepted_lines() + "\r\n", 400,
       error_body(-32700, "Parse error")},
      {"JSON cut short", post_request("/mcp", accepted_lines(), "{\"jsonrpc\":"), 400,
       error_body(-32700, "Parse error")},
      {"JSON nested 129 deep", post_request("/mcp", accepted_lines(), deep), 400, error_body(-32700, "Parse error")},
      {"a string of invalid UTF-8", post_request("/mcp", accepted_lines(), "{\"a\":\"\xc3\x28\"}"), 400,
       error_body(-32700, "Parse error")},
      {"a JSON number", post_request("/mcp", accepted_lines(), "5"), 400,
       error_body(-32600, "Invalid JSON-RPC request")},
      {"a JSON string", post_request("/mcp", accepted_lines(), "\"ping\""), 400,
       error_body(-32600, "Invalid JSON-RPC request")},
      // One message or a batch.
      {"a notification",
       post_request("/mcp", accepted_lines(), R"({"jsonrpc":"2.0","method":"notifications/initialized"})"), 202, ""},
      {"an empty batch", post_request("/mcp", accepted_lines(), "[]"), 202, ""},
      {"a batch of notifications",
       post_request("/mcp", accepted_lines(), R"([{"jsonrpc":"2.0","method":"a"},{"jsonrpc":"2.0","method":"b"}])"),
       202, ""},
      {"a request, a notification and a request",
       post_request(
           "/mcp", accepted_lines(),
           R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"jsonrpc":"2.0","method":"n"},{"jsonrpc":"2.0","id":"b","method":"ping"}])"),
       200, R"([{"id":1,"jsonrpc":"2.0","result":{}},{"id":"b","jsonrpc":"2.0","result":{}}])"},
      {"batch elements that are not objects never leave the core",
       post_request("/mcp", accepted_lines(),
                    R"([7,[{"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"x"}}]])"),
       200,
       R"([{"error":{"code":-32600,"message":"Invalid JSON-RPC request"},"id":null,"jsonrpc":"2.0"},{"error":{"code":-32600,"message":"Invalid JSON-RPC request"},"id":null,"jsonrpc":"2.0"}])"},
  };
  for (const Row& row : rows) {
    // Every row has its own exchange, in keeping with the "Connection: close" in each answer.
    const auto answer = exchange_raw(port, row.request, row.close_sending);
    EXPECT_EQ(answer.status, row.status) << row.what;
    EXPECT_EQ(answer.body, row.body) << row.what;
    // Takes the expected type and length from the expected body, so a row need not repeat them.
    EXPECT_EQ(answer.header_lines, head_lines(row.body, row.extra_header)) << row.what;
    // "HTTP/1.1 " is 9 characters and the status 3, so these 12 cover the version and the code but
    // not the reason phrase after them.
    EXPECT_EQ(answer.bytes.substr(0, 12), "HTTP/1.1 " + std::to_string(row.status)) << row.what;
  }
  // Nothing nested in a batch reached the window: its only tool call was such an element.
  for (const json::Value& payload : fixture.window().received()) {
    const json::Value* message = payload.find("message");
    // Stops the test here if there is no message, as the lines below follow the pointer.
    ASSERT_NE(message, nullptr);
    // The bare 7 and the inner array of the last batch would show up here as messages that are not
    // objects.
    EXPECT_TRUE(message->is_object());
    // The tool call inside that inner array is the one message in the table with params, so
    // finding any would mean that it had been passed on.
    EXPECT_EQ(message->find("params"), nullptr) << json::to_compact(*message);
  }
}

}  // namespace
}  // namespace vantorix::agents
