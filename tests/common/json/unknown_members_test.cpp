/*
 * Checks records that keep members they do not declare. keeping_unknown_members names a Value
 * field that collects them while reading and gives them back after the declared members when
 * writing; Inner and Outer both do this, so it is tested at two levels. left_out_when_empty is
 * checked alongside.
 */
#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::common::json {
namespace {

struct Inner {
  std::string name;
  Value unknown;
  friend bool operator==(const Inner&, const Inner&) = default;
};
constexpr auto json_record(Tag<Inner>) {
  return record<Inner>("Inner", required("name", &Inner::name)).keeping_unknown_members(&Inner::unknown);
}

struct Outer {
  std::string id;
  std::vector<Inner> items;
  std::vector<std::string> tags;
  Value unknown;
  friend bool operator==(const Outer&, const Outer&) = default;
};
constexpr auto json_record(Tag<Outer>) {
  return record<Outer>("Outer", required("id", &Outer::id), defaulted("items", &Outer::items).left_out_when_empty(),
                       defaulted("tags", &Outer::tags))
      .keeping_unknown_members(&Outer::unknown);
}

TEST(JsonUnknownMembers, SurviveAReadAndAWriteAfterTheDeclaredMembers) {
  const std::string text =
      R"({"zeta":{"b":1,"a":[true]},"id":"p","items":[{"later":"x","name":"n"}],"alpha":null,"tags":[]})";
  // Both ways of reading must agree, though the parsed tree has already sorted the keys.
  for (const bool from_parsed_tree : {false, true}) {
    const auto read = from_parsed_tree ? from_value<Outer>(*parse(text)) : from_text<Outer>(text);
    ASSERT_TRUE(read) << read.error().display();
    // The kept members come out in ascending key order, alpha before zeta, not in the order of the
    // input.
    EXPECT_EQ(to_compact(*read),
              R"({"id":"p","items":[{"name":"n","later":"x"}],"tags":[],"alpha":null,"zeta":{"a":[true],"b":1}})");
  }
}

TEST(JsonUnknownMembers, KeptMembersNeverShadowDeclaredOnesOrChangeTheRules) {
  Outer outer;
  outer.id = "p";
  outer.unknown = Value::object();
  // Writing this one too would repeat the key id, so the declared field wins and the kept one is
  // skipped.
  outer.unknown.set("id", "forged");
  outer.unknown.set("extra", 1);
  EXPECT_EQ(to_compact(outer), R"({"id":"p","tags":[],"extra":1})");
  outer.unknown = Value();
  EXPECT_EQ(to_compact(outer), R"({"id":"p","tags":[]})");

  // Declared keys keep their rules; the array form knows only the declared fields.
  EXPECT_EQ(from_text<Outer>(R"({"id":"a","x":1,"id":"b"})").error().message(), "duplicate field `id`");
  EXPECT_EQ(from_text<Outer>(R"({"x":1})").error().message(), "missing field `id`");
  // The 3 are id, items and tags; unknown is not counted.
  EXPECT_EQ(from_text<Outer>(R"([])").error().message(), "invalid length 0, expected struct Outer with 3 elements");
  // One element is enough, because the fields after id are defaulted.
  auto positional = from_text<Outer>(R"(["p"])");
  ASSERT_TRUE(positional);
  EXPECT_TRUE(positional->unknown.is_null());
  // An unknown member is parsed whole, within the nesting limit.
  EXPECT_EQ(from_text<Outer>(R"({"id":"p","x":[1,}])").error().message(), "expected value");
}

TEST(JsonLeftOutWhenEmpty, OnlyAnEmptyContainerIsLeftOut) {
  Outer outer;
  outer.id = "p";
  // items is marked left_out_when_empty and vanishes, while tags, equally empty, has no such mark
  // and stays.
  EXPECT_EQ(to_pretty(outer), "{\n  \"id\": \"p\",\n  \"tags\": []\n}");
  outer.items.emplace_back().name = "n";
  EXPECT_EQ(to_compact(outer), R"({"id":"p","items":[{"name":"n"}],"tags":[]})");
}

}  // namespace
}  // namespace vantorix::common::json
