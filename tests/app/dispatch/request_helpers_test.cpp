/*
 * Checks the small helpers that commands use on a request: reading a header as it stands or
 * percent-decoded, accepting an image body, and letting in the main window alone. Headers are
 * tested from a table in which each value is read both ways, so the two results can be compared
 * side by side.
 */
#include "app/dispatch/request_helpers.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

struct HeaderCase {
  std::optional<std::string> value;  // none: the header is absent
  std::string required;              // expected text, or the failure
  std::string decoded;
};

TEST(RequestHelpers, ReadHeadersByTheVisibleAsciiRule) {
  // Decoding turns `+` into a space and ends at a bare `&`, so `Q&A` gives `Q` while `Q%26A` keeps
  // its ampersand. Broken escapes stay as written, and a decoded byte that isn't UTF-8, such as
  // FF, becomes the replacement character EF BF BD. A raw value with a non-ASCII byte, a line
  // break or DEL counts as absent, but a tab is allowed.
  const std::vector<HeaderCase> cases = {
      {"a+b%20c", "a+b%20c", "a b c"},
      {"Q%26A", "Q%26A", "Q&A"},
      {"Q&A", "Q&A", "Q"},
      {"", "", ""},
      {"100%", "100%", "100%"},
      {"%zz%4", "%zz%4", "%zz%4"},
      {"caf%C3%A9", "caf%C3%A9", "caf\xC3\xA9"},
      {"bad%FFbyte", "bad%FFbyte", "bad\xEF\xBF\xBD" "byte"},
      {"tab\there", "tab\there", "tab\there"},
      {std::string("caf\xC3\xA9"), "Missing x-name", "Missing x-name"},
      {std::string("line\nbreak"), "Missing x-name", "Missing x-name"},
      {std::string("del\x7F"), "Missing x-name", "Missing x-name"},
      {std::nullopt, "Missing x-name", "Missing x-name"},
  };
  for (const auto& c : cases) {
    RequestHeaders headers;
    headers.add("Other", "x");
    // Added as `X-Name` and asked for as `x-name`, so the lookup has to ignore case.
    if (c.value) headers.add("X-Name", *c.value);
    auto required = required_header(headers, "x-name");
    auto decoded = percent_decoded_header(headers, "x-name");
    const std::string shown = c.value.value_or("<absent>");
    EXPECT_EQ(required ? *required : required.error().display(), c.required) << shown;
    EXPECT_EQ(decoded ? *decoded : decoded.error().display(), c.decoded) << shown;
  }
}

TEST(RequestHelpers, AcceptImageBodiesAndOnlyTheMainWindow) {
  EXPECT_EQ(require_image_body(common::json::Value::object()).error().display(), "Expected image bytes");
  EXPECT_EQ(require_image_body(RawBytes{}).error().display(), "The image is empty");
  // The accepted bytes are a view of the request's payload, which must outlive it.
  const Payload one_byte = RawBytes{"x"};
  auto one = require_image_body(one_byte);
  ASSERT_TRUE(one);
  EXPECT_EQ(*one, "x");

  EXPECT_TRUE(require_main_window("main"));
  // The label is compared exactly, so another case or a trailing space is refused.
  for (std::string_view label : {"Main", "main ", "recorder", ""}) {
    EXPECT_EQ(require_main_window(label).error().display(), "Only the Vantorix window can do that") << label;
  }
  EXPECT_EQ(common::json::to_compact(project_id_payload("a\"b")), R"({"projectId":"a\"b"})");
}

}  // namespace
}  // namespace vantorix::app
