#pragma once

#include <string_view>

namespace vantorix::cloud {

// Whether an id from the interface may name a record of the backend: 1 to 64 ASCII letters and
// digits, nothing else. Thread-safe: a pure function.
bool is_valid_cloud_id(std::string_view id);

}  // namespace vantorix::cloud
