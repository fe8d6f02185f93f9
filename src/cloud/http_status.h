#pragma once

#include <string>

namespace vantorix::cloud {

// A status as error texts show it: the number, a blank and the standard reason phrase
// ("502 Bad Gateway"), or "<unknown status code>" for a number without one.
// Thread-safe: a pure function.
std::string status_with_reason(long status);

}  // namespace vantorix::cloud
