#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <string_view>

namespace vantorix::cloud {

// The backend's count under `key` of a reply object, as this computer stores it: a finite number
// not below zero with its fraction dropped, at most the largest 64-bit value; 0 for anything
// else (no object, no such key, a text, a negative or non-finite number). Thread-safe: pure.
std::uint64_t reply_count(const common::json::Value& reply, std::string_view key);

}  // namespace vantorix::cloud
