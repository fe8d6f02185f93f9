#pragma once

#include "common/json/codec.h"
#include "common/json/error.h"
#include "common/json/value.h"
#include "common/result.h"

#include <string>
#include <string_view>
#include <utility>

// Internally tagged unions ("kind" beside the variant's own fields) read from a parsed tree:
// the tag is taken out first, and the rest is read as the body of the variant it names.
// Thread-safe: pure functions.
namespace vantorix::common::json {

struct TaggedValue {
  std::string tag;
  // An object of every other member, or, for the array form, an array of the elements after
  // the tag.
  Value body;
};

// Fails as the reader does: "invalid type: …, expected {expected}" for a value that is neither
// object nor array, "missing field `{tag_key}`" without a tag, and "invalid type: …, expected
// variant identifier" for a tag that is not a string.
Result<TaggedValue, Error> split_tagged_value(const Value& value, std::string_view tag_key, std::string_view expected);

// The reading half of a Codec for a tagged union read by `read_whole` from its parsed value: the
// value is read whole first, so a failure is placed after it.
template <class T, Result<T, Error> (*read_whole)(const Value&)>
struct WholeValueReader {
  template <class Reader>
  static bool read(Reader& r, T& out) {
    Value whole;
    if (!r.read_value(whole)) return false;
    auto read = read_whole(whole);
    if (!read) return r.fail(read.error().message());
    out = *std::move(read);
    return true;
  }
};

}  // namespace vantorix::common::json
