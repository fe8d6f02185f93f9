#pragma once

#include "common/json/value.h"
#include "settings/timed_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the cloud imports read the values of the backend's video replies. A reply may send more
// keys than are read, and any key may be missing or of another kind: each reader says what that
// gives. Thread-safe: pure functions.
namespace vantorix::library {

// The member's text when it is a JSON string of at least one character, as it stands (untrimmed).
std::optional<std::string> reply_text(const common::json::Value& object, std::string_view key);

// The member's number rounded to a whole count (halves away from zero, capped at 64 bits); 0 when
// it is missing, not a number, negative or NaN.
std::uint64_t reply_count(const common::json::Value& object, std::string_view key);

// The timed texts of a list: objects whose `text` is still non-empty after trimming white space
// (the trimmed text is kept), `start` a count, and `end` a count no lower than `start`. Other
// elements are skipped; a value that is not an array (or none) gives no entries.
std::vector<settings::TimedText> reply_timed_texts(const common::json::Value* list);

}  // namespace vantorix::library
