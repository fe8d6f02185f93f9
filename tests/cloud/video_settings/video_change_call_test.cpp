/*
 * Turns a video change, given as JSON text, into one backend call or into a sentence that refuses
 * it, and compares the outcome as plain text. Each table row goes through call_for, which parses
 * the change, asks video_change_call for the call on "video-1" and flattens it to one string.
 * Since the comparison is textual, the key order of the arguments counts, and a key sent as null
 * differs from a key left out.
 */
#include "cloud/video_settings/video_change_call.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::cloud {
namespace {

// "kind path args" of the call, or "!" and the sentence.
std::string call_for(const std::string& change) {
  // Both dereferences need a row that parses as JSON and reads as a known change. Just the
  // refusals of video_change_call itself come back as text.
  auto call = video_change_call(*read_cloud_video_change(*json::parse(change)), "video-1");
  if (!call) return "!" + call.error().display();
  return std::string(call->kind) + " " + std::string(call->path) + " " + json::to_compact(call->args);
}

// The rows fix the difference between absent and blank: a missing title or description is left out
// of the arguments, while a blank description is sent as "". A missing cta or password is sent as
// null instead. Overlong text is cut, not refused: 250 letters of title become 200, and 100
// letters of label become 80.
TEST(VideoChangeCall, EachKindMakesItsOneCall) {
  const struct {
    // Raw strings are joined with std::string(n, c) in the long rows, so this has to be an owning
    // string.
    std::string change;
    std::string call;
  } cases[] = {
      {R"({"kind":"details","title":"  Launch  ","description":" What is new \n"})",
       R"(mutation videos:update {"description":"What is new","title":"Launch","videoId":"video-1"})"},
      {R"({"kind":"details"})", R"(mutation videos:update {"videoId":"video-1"})"},
      {R"({"kind":"details","description":" \t "})",
       R"(mutation videos:update {"description":"","videoId":"video-1"})"},
      {R"({"kind":"details","title":")" + std::string(250, 't') + R"("})",
       R"(mutation videos:update {"title":")" + std::string(200, 't') + R"(","videoId":"video-1"})"},
      {R"({"kind":"permissions","allowComments":false})",
       R"(mutation videos:update {"allowComments":false,"videoId":"video-1"})"},
      {R"({"kind":"permissions","allowComments":true,"allowReactions":false,"allowDownload":true})",
       R"(mutation videos:update {"allowComments":true,"allowDownload":true,"allowReactions":false,"videoId":"video-1"})"},
      {R"({"kind":"permissions"})", R"(mutation videos:update {"videoId":"video-1"})"},
      {R"({"kind":"cta","cta":{"label":"  Book a demo ","url":" HTTPS://Example.COM "}})",
       R"(mutation videos:update {"cta":{"label":"Book a demo","url":"https://example.com/"},"videoId":"video-1"})"},
      {R"({"kind":"cta","cta":{"label":"Docs","url":"http://example.com/a?b#c"}})",
       R"(mutation videos:update {"cta":{"label":"Docs","url":"http://example.com/a?b#c"},"videoId":"video-1"})"},
      {R"({"kind":"cta","cta":{"label":")" + std::string(100, 'L') + R"(","url":"https://example.com"}})",
       R"(mutation videos:update {"cta":{"label":")" + std::string(80, 'L') +
           R"(","url":"https://example.com/"},"videoId":"video-1"})"},
      {R"({"kind":"cta"})", R"(mutation videos:update {"cta":null,"videoId":"video-1"})"},
      {R"({"kind":"visibility","public":true})",
       R"(action videoShares:setVisibility {"videoId":"video-1","visibility":"public"})"},
      {R"({"kind":"visibility","public":false})",
       R"(action videoShares:setVisibility {"videoId":"video-1","visibility":"private"})"},
      {R"({"kind":"regenerateLink"})", R"(action videoShares:regenerate {"videoId":"video-1"})"},
      // Eight characters, the space included and kept.
      {R"({"kind":"password","password":"ééééééé "})",
       R"(action videoPasswords:setPassword {"password":"ééééééé ","videoId":"video-1"})"},
      {R"({"kind":"password"})", R"(action videoPasswords:setPassword {"password":null,"videoId":"video-1"})"},
  };
  // The change is printed on a mismatch, because one loop serves the whole table.
  for (const auto& c : cases) EXPECT_EQ(call_for(c.change), c.call) << c.change;
}

// The link is judged before the label: with both empty, the sentence is the one about the full
// link. "mailto:" gets past that first check and is then refused for not being http or https. An
// empty password is refused as too short, unlike a missing one, which becomes null.
TEST(VideoChangeCall, RefusesWhatThePersonMustCorrect) {
  const struct {
    std::string change;
    std::string sentence;
  } cases[] = {
      {R"({"kind":"details","title":" \t ","description":"Fine"})", "Enter a title"},
      {R"({"kind":"cta","cta":{"label":"","url":""}})", "Enter a full link, starting with https://"},
      {R"({"kind":"cta","cta":{"label":"Book","url":"example.com/demo"}})",
       "Enter a full link, starting with https://"},
      {R"({"kind":"cta","cta":{"label":"Mail us","url":"mailto:team@example.com"}})",
       "Enter both a button label and an http or https link, or clear both."},
      {R"({"kind":"cta","cta":{"label":"   ","url":"https://example.com"}})",
       "Enter both a button label and an http or https link, or clear both."},
      {R"({"kind":"password","password":"1234567"})", "Use at least 8 characters for the password."},
      {R"({"kind":"password","password":""})", "Use at least 8 characters for the password."},
  };
  // The "!" keeps a refusal apart from a call, whose text starts with its kind.
  for (const auto& c : cases) EXPECT_EQ(call_for(c.change), "!" + c.sentence) << c.change;
}

}  // namespace
}  // namespace vantorix::cloud
