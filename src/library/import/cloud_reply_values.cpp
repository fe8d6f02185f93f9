/*
 * Turns loosely shaped JSON members into plain text, counts and timed texts, so that a missing or
 * oddly typed member becomes an empty value or a zero instead of an error. The list reader leans
 * on the count reader for both ends of a span, and reads `start` first because `end` is held
 * against it.
 */
#include "library/import/cloud_reply_values.h"

#include "common/json/whole_number.h"
#include "common/white_space.h"

#include <algorithm>

namespace vantorix::library {
namespace {

namespace json = common::json;

// An `end` that is no number, or one before the start, ends the text where it starts.
std::uint64_t end_of(const json::Value& element, std::uint64_t start) {
  // With `start` 1500 and no `end`, the count is 0 and the larger value, 1500, gives a span of no
  // length.
  return std::max(reply_count(element, "end"), start);
}

}  // namespace

std::optional<std::string> reply_text(const json::Value& object, std::string_view key) {
  const json::Value* found = object.find(key);
  const std::string* text = found != nullptr ? found->string_if() : nullptr;
  if (text == nullptr || text->empty()) return std::nullopt;
  return *text;
}

std::uint64_t reply_count(const json::Value& object, std::string_view key) {
  return json::rounded_count(object.find(key)).value_or(0);
}

std::vector<settings::TimedText> reply_timed_texts(const json::Value* list) {
  std::vector<settings::TimedText> texts;
  if (list == nullptr || !list->is_array()) return texts;
  for (const json::Value& element : list->as_array()) {
    const json::Value* text = element.find("text");
    if (text == nullptr || !text->is_string()) continue;
    const std::string_view trimmed = common::trim_white_space(text->as_string());
    if (trimmed.empty()) continue;
    const std::uint64_t start = reply_count(element, "start");
    texts.push_back({start, end_of(element, start), std::string(trimmed)});
  }
  return texts;
}

}  // namespace vantorix::library
