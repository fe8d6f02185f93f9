/*
 * Turns a raw-body command request into the view the library reads, so library code needs no
 * dispatch types.
 */
#include "app/commands/library_raw_body.h"

#include "app/dispatch/request_helpers.h"

#include <variant>

namespace vantorix::app::commands {

library::RawBodyRequest library_raw_body(const CommandRequest& request, HeaderText required) {
  library::RawBodyRequest view;
  const RequestHeaders& headers = request.headers;
  if (required == HeaderText::PercentDecoded) {
    view.header = [&headers](std::string_view name) { return percent_decoded_header(headers, name); };
  } else {
    view.header = [&headers](std::string_view name) { return required_header(headers, name); };
  }
  // A failed read of any kind becomes an empty optional, so its error text is dropped here.
  view.optional_header = [&headers](std::string_view name) -> std::optional<std::string> {
    auto value = required_header(headers, name);
    if (!value) return std::nullopt;
    return *std::move(value);
  };
  // With another kind of payload `bytes` keeps its default value.
  if (const auto* raw = std::get_if<RawBytes>(&request.payload)) view.bytes = raw->bytes;
  return view;
}

}  // namespace vantorix::app::commands
