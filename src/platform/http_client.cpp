/*
 * Scans the headers in order; the view returned points into the response and must not outlive it.
 */
#include "platform/http_client.h"

#include "common/ascii_case.h"

namespace vantorix::platform {

std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  for (const HttpHeader& field : headers) {
    if (common::equals_ignoring_ascii_case(field.name, name)) return field.value;
  }
  return std::nullopt;
}

}  // namespace vantorix::platform
