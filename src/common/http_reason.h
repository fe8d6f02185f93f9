#pragma once

#include <string_view>

namespace vantorix::common {

// The standard reason phrase of an HTTP status ("Not Found" for 404); empty for a status this
// table does not know. Thread-safe: pure.
std::string_view http_reason_phrase(int status);

}  // namespace vantorix::common
