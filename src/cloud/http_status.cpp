#include "cloud/http_status.h"

#include "common/http_reason.h"

#include <string_view>

namespace vantorix::cloud {

std::string status_with_reason(long status) {
  // Statuses have three digits; anything else must not wrap into one that has a phrase.
  const bool in_range = status >= 100 && status <= 999;
  const std::string_view phrase = in_range ? common::http_reason_phrase(static_cast<int>(status)) : "";
  return std::to_string(status) + " " + std::string(phrase.empty() ? "<unknown status code>" : phrase);
}

}  // namespace vantorix::cloud
