#pragma once

#include "common/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kProjectIdHeader = "x-project-id";
inline constexpr std::string_view kFileNameHeader = "x-file-name";
inline constexpr std::string_view kVersionIdHeader = "x-version-id";
inline constexpr std::string_view kExpectedFileBytes = "Expected file bytes";

// A file that the interface hands over as the raw body of one request, with the request's
// headers, as the shell passes it on to the library.
struct RawBodyRequest {
  // The value of a required header, or "Missing <name>" (absent, or not visible ASCII). Each
  // command's shell row chooses whether the value is taken as it stands or percent-decoded.
  std::function<common::Result<std::string>(std::string_view name)> header;
  // The value of an optional header; none when it is absent or not visible ASCII.
  std::function<std::optional<std::string>(std::string_view name)> optional_header;
  // The body when it arrived as raw bytes; none when the interface sent JSON. Not owned: the
  // shell's request keeps the bytes for the whole call, and nothing here copies them.
  std::optional<std::string_view> bytes;
};

// A header's unsigned 64-bit decimal number: digits only, after one optional "+"; none for an
// empty text, a sign "-", any other character or a value past 64 bits. Thread-safe: pure.
std::optional<std::uint64_t> parse_unsigned_header(std::string_view text);

}  // namespace vantorix::library
