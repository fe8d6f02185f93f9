/*
 * Checks how editor requests are read before anything is sent on: cloud calls are matched by name
 * and cut down to their allowed arguments, and frame uploads are read from headers and a body. Two
 * helpers turn each outcome, success or error, into one line of text, so every case is a plain
 * string comparison. No network or running application is involved.
 */
#include "sop/editor_sop/frame_request.h"
#include "sop/editor_sop/guide_cloud_call.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vantorix::sop {
namespace {

namespace json = common::json;

json::Value parsed(std::string_view text) { return *json::parse(text); }

// Runs the two steps in the order they depend on: the matched call decides which arguments are
// kept. A failure in either comes back with the "error: " prefix.
std::string sent(std::string_view call, std::string_view args) {
  auto matched = match_editor_sop_call(parsed(call));
  if (!matched) return "error: " + matched.error().display();
  auto reduced = editor_sop_arguments(**matched, parsed(args));
  if (!reduced) return "error: " + reduced.error().display();
  return std::string((*matched)->function) + " " + json::to_compact(*reduced);
}

// Unknown keys are dropped silently, but a wrong type for a known key is an error. Null is handled
// per key: a null changeNote is left out, while a missing password is sent as an explicit null.
TEST(GuideCloudCall, SendsOnlyTheAllowedKeysToTheBoundFunction) {
  EXPECT_EQ(sent(R"("get")", R"({"sopId":"k1","extra":1,"access":"link"})"), R"(sops:get {"sopId":"k1"})");
  EXPECT_EQ(sent(R"("list")", "null"), "sops:list {}");
  EXPECT_EQ(sent(R"({"publish":null})", R"({"sopId":"k","changeNote":null,"expectedRevision":3})"),
            R"(sops:publish {"expectedRevision":3,"sopId":"k"})");
  EXPECT_EQ(sent(R"("setPassword")", R"({"sopId":"k"})"), R"(sopPasswords:setPassword {"password":null,"sopId":"k"})");
  EXPECT_EQ(sent(R"("setPassword")", R"({"sopId":"k","password":"hunter22!"})"),
            R"(sopPasswords:setPassword {"password":"hunter22!","sopId":"k"})");
  EXPECT_EQ(sent(R"("setPassword")", R"({"sopId":"k","password":12345678})"), "error: Expected text or null for password");
  EXPECT_EQ(sent(R"("appendBlocks")", "[1]"), "error: Expected an object of arguments");
}

TEST(GuideCloudCall, RefusesAnyOtherNameListingTheTen) {
  const std::string listing =
      "`list`, `create`, `appendBlocks`, `replaceBlock`, `videoChoices`, `get`, `publish`, `setAccess`, "
      "`regenerateLink`, `setPassword`";
  // A call is either a bare name or an object with one name whose value is null, so a value of 1,
  // two names, a number or different case must all be refused.
  for (const auto* name : {R"("Get")", R"({"get":1})", R"({"get":null,"list":null})", "3"}) {
    const auto result = sent(name, "null");
    EXPECT_TRUE(result.starts_with("error: unknown variant")) << name << ": " << result;
    EXPECT_NE(result.find(listing), std::string::npos) << result;
  }
}

// Shows an absent width or height as "-", so "k -x- image png" is a frame that was accepted
// without its size.
std::string frame(std::map<std::string, std::string> headers, std::optional<std::string> body) {
  auto read = read_frame_request({.header = [&headers](std::string_view name) -> std::optional<std::string> {
                                    auto found = headers.find(std::string(name));
                                    return found == headers.end() ? std::nullopt : std::optional(found->second);
                                  },
                                  .bytes = body ? std::optional<std::string_view>(*body) : std::nullopt});
  if (!read) return read.error().display();
  auto side = [](std::optional<std::uint32_t> v) { return v ? std::to_string(*v) : std::string("-"); };
  return read->sop_id + " " + side(read->width) + "x" + side(read->height) + " " + read->role + " " +
         std::string(read->type.extension);
}

TEST(EditorFrameRequest, ReadsTheHeaderTableAndChecksTheBodyInOrder) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
  const std::string jpeg = "\xff\xd8\xff";
  // The four bytes after RIFF are its size field. They do not fit this 13-byte text, so the row
  // passes only while that field is ignored.
  const std::string webp = "RIFF\x01\x02\x03\x04WEBPV";
  struct Case {
    std::map<std::string, std::string> headers;
    std::optional<std::string> body;
    std::string expected;
  };
  // A size that is zero, too large, overflowing or not a number is dropped and the frame is still
  // accepted, whereas a bad id or role refuses it. Rows with two faults fix the order: an unknown
  // role is reported before an empty body, and an empty body gets the size message, not the one
  // about image types.
  const Case cases[] = {
      {{{"x-sop-id", "k1_a;b"}, {"x-width", "+640"}, {"x-height", "480"}}, png, "k1_a;b 640x480 image png"},
      {{{"x-sop-id", "k"}, {"x-width", "0"}, {"x-height", "16385"}, {"x-role", "source"}}, jpeg, "k -x- source jpg"},
      {{{"x-sop-id", "k"}, {"x-width", "4294967296"}, {"x-height", "12px"}}, webp, "k -x- image webp"},
      // A header that is not visible ASCII counts as absent.
      {{{"x-sop-id", "k"}, {"x-role", "imag\xc3\xa9"}}, png, "k -x- image png"},
      {{{"x-sop-id", "k"}}, std::nullopt, "Expected the image bytes"},
      {{{"x-sop-id", "k-1"}}, png, "Missing the guide id"},
      {{{"x-sop-id", std::string(65, 'a')}}, png, "Missing the guide id"},
      {{}, png, "Missing the guide id"},
      {{{"x-sop-id", "k"}, {"x-role", ""}}, png, "Unknown image role"},
      {{{"x-sop-id", "k"}, {"x-role", "Image"}}, std::string(), "Unknown image role"},
      {{{"x-sop-id", "k"}}, std::string(), "The frame is too large to upload"},
      {{{"x-sop-id", "k"}}, std::string(kMaxFrameBytes + 1, '\xff'), "The frame is too large to upload"},
      {{{"x-sop-id", "k"}}, std::string("GIF89a"), "Frames must be PNG, JPEG or WebP images"},
      {{{"x-sop-id", "k"}}, std::string("\x89PNG", 4), "Frames must be PNG, JPEG or WebP images"},
  };
  for (const auto& c : cases) EXPECT_EQ(frame(c.headers, c.body), c.expected);
}

}  // namespace
}  // namespace vantorix::sop
