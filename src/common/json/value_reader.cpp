/*
 * Walks a parsed tree with a cursor and a stack of frames, one per open container, each holding
 * the index of the next child. Entering a container pushes a frame; asking for the next key or
 * element moves the cursor to a child or, at the end, pops the frame. Typed reads test the kind
 * under the cursor and, on a mismatch, record an error and return false.
 */
#include "common/json/value_reader.h"

#include "common/json/messages.h"

namespace vantorix::common::json {

namespace m = messages;

namespace {

std::string describe(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return std::string(m::kFoundNull);
    case Value::Kind::Bool: return m::found_bool(v.as_bool());
    // The kind was just matched, so the optional holds a value here and in the other numeric
    // cases.
    case Value::Kind::Unsigned: return m::found_unsigned(*v.to_u64());
    case Value::Kind::Signed: return m::found_signed(*v.to_i64());
    case Value::Kind::Float: return m::found_float(*v.to_f64());
    case Value::Kind::String: return m::found_string(v.as_string());
    case Value::Kind::Array: return std::string(m::kFoundSequence);
    case Value::Kind::Object: return std::string(m::kFoundMap);
  }
  return {};
}

}  // namespace

Shape ValueReader::peek() const {
  switch (current_->kind()) {
    case Value::Kind::Null: return Shape::Null;
    case Value::Kind::Bool: return Shape::Bool;
    case Value::Kind::Unsigned:
    case Value::Kind::Signed:
    case Value::Kind::Float: return Shape::Number;
    case Value::Kind::String: return Shape::String;
    case Value::Kind::Array: return Shape::Array;
    case Value::Kind::Object: return Shape::Object;
  }
  return Shape::Other;
}

bool ValueReader::fail(std::string message) {
  // The first error wins: later failures, raised while callers unwind, do not replace the original
  // cause.
  if (!error_) error_.emplace(std::move(message));
  return false;
}

bool ValueReader::fail_invalid_type(std::string_view expected) { return fail(m::invalid_type(describe(*current_), expected)); }

bool ValueReader::fail_extra_element(std::size_t) {
  // Reports the full size of the innermost open container, so it must be called before that frame
  // is popped.
  return fail(m::invalid_length(frames_.back().container->size(), "fewer elements in array"));
}

bool ValueReader::read_null() { return current_->is_null() || fail_invalid_type("unit"); }

bool ValueReader::read_bool(bool& out, std::string_view expected) {
  if (!current_->is_bool()) return fail_invalid_type(expected);
  out = current_->as_bool();
  return true;
}

bool ValueReader::read_number(Number& out, std::string_view expected) {
  switch (current_->kind()) {
    case Value::Kind::Unsigned:
      out.kind = Number::Kind::Unsigned;
      out.u = *current_->to_u64();
      return true;
    case Value::Kind::Signed:
      out.kind = Number::Kind::Signed;
      out.i = *current_->to_i64();
      return true;
    case Value::Kind::Float:
      out.kind = Number::Kind::Float;
      out.f = *current_->to_f64();
      return true;
    default:
      return fail_invalid_type(expected);
  }
}

bool ValueReader::read_string(std::string_view& out, std::string_view expected) {
  if (!current_->is_string()) return fail_invalid_type(expected);
  // The view points into the tree's own string, so it lasts only as long as that string lives
  // unchanged.
  out = current_->as_string();
  return true;
}

bool ValueReader::read_variant_text(std::string_view& out) { return read_string(out, "string or map"); }

bool ValueReader::enter_object() {
  if (!current_->is_object()) return fail_invalid_type("a map");
  // Pushed only after the kind check, so a failed enter leaves the stack as it was.
  frames_.push_back(Frame{current_});
  return true;
}

bool ValueReader::next_key(std::string_view& key, bool& has_member) {
  Frame& frame = frames_.back();
  const auto members = frame.container->members();
  if (frame.next == members.size()) {
    // Puts the cursor back on the finished container. This must precede the pop, which destroys
    // the frame that the reference names.
    current_ = frame.container;
    frames_.pop_back();
    has_member = false;
    return true;
  }
  // Advancing the index now means the next call moves on whether or not this value was read.
  const Member& member = members[frame.next++];
  key = member.key;
  current_ = &member.value;
  has_member = true;
  return true;
}

bool ValueReader::enter_array() {
  if (!current_->is_array()) return fail_invalid_type("a sequence");
  frames_.push_back(Frame{current_});
  return true;
}

bool ValueReader::next_element(bool& has_element) {
  Frame& frame = frames_.back();
  const auto& elements = frame.container->as_array();
  // For [[1],2], the end of the inner array pops its frame, and the outer frame's index, already
  // 1, leads to the 2.
  if (frame.next == elements.size()) {
    current_ = frame.container;
    frames_.pop_back();
    has_element = false;
    return true;
  }
  current_ = &elements[frame.next++];
  has_element = true;
  return true;
}

bool ValueReader::read_value(Value& out) {
  // Copies the whole subtree, leaving the source tree intact.
  out = *current_;
  return true;
}

// Nothing needs consuming, because the parent frame's index already points past this value.
bool ValueReader::skip_value() { return true; }

}  // namespace vantorix::common::json
