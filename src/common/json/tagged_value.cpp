/*
 * Splits a parsed union value into its tag text and the body left for the variant to read,
 * accepting an object with a tag member or an array with the tag in front. Type mismatches are
 * worded by a ValueReader, as in an ordinary read.
 */
#include "common/json/tagged_value.h"

#include "common/json/messages.h"
#include "common/json/value_reader.h"

namespace vantorix::common::json {
namespace {

Error invalid_type_of(const Value& value, std::string_view expected) {
  ValueReader reader(value);
  (void)reader.fail_invalid_type(expected);
  return reader.take_error();
}

}  // namespace

Result<TaggedValue, Error> split_tagged_value(const Value& value, std::string_view tag_key, std::string_view expected) {
  const Value* tag = nullptr;
  Value body;
  if (value.is_object()) {
    tag = value.find(tag_key);
    body = Value::object();
    for (const Member& member : value.members()) {
      if (member.key != tag_key) body.set(member.key, member.value);
    }
  } else if (value.is_array()) {
    const Value::Array& elements = value.as_array();
    if (!elements.empty()) tag = &elements.front();
    body = Value::array(elements.empty() ? Value::Array{} : Value::Array(elements.begin() + 1, elements.end()));
  } else {
    return invalid_type_of(value, expected);
  }
  // An empty array ends up here too, since it has no first element to serve as the tag.
  if (tag == nullptr) return Error(messages::missing_field(tag_key));
  if (!tag->is_string()) return invalid_type_of(*tag, "variant identifier");
  return TaggedValue{tag->as_string(), std::move(body)};
}

}  // namespace vantorix::common::json
