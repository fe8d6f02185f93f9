#pragma once

#include "common/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kEnterATitle = "Enter a title";

// Longest title kept, in characters: titles from the user or from file names are cut to it.
inline constexpr std::size_t kMaxTitleCharacters = 200;
inline constexpr std::size_t kMaxDescriptionCharacters = 5000;
// A sentence stored in a record (a project's `failure`, `cameraError`, `publishError`) is cut to it.
inline constexpr std::size_t kMaxStoredSentenceCharacters = 500;

// Counting is by character (Unicode scalar value), not by byte; a character is never split. The
// texts are UTF-8 as the JSON reader delivers them.
// Thread-safe: pure functions.

// The text split at Unicode white space, the pieces joined with one space each: no white space
// at either end, and every inner run of it one space.
std::string collapse_white_space(std::string_view text);

// The first `count` characters of the text, never splitting a character.
std::string first_characters(std::string_view text, std::size_t count);

// How many characters the text holds.
std::size_t character_count(std::string_view text);

// Trimmed and cut to kMaxTitleCharacters; fails with "Enter a title" when nothing remains.
common::Result<std::string> normalize_title(std::string_view text);

// Trimmed, cut to kMaxDescriptionCharacters and trimmed again at the end (the cut may end in
// white space); none when nothing remains.
std::optional<std::string> normalize_description(std::string_view text);

}  // namespace vantorix::library
