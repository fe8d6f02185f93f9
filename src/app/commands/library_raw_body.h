#pragma once

#include "app/dispatch/command_request.h"
#include "library/export/raw_body_request.h"

namespace vantorix::app::commands {

// How a command reads the values of its required headers.
enum class HeaderText {
  // Visible ASCII, taken as it stands (required_header).
  AsSent,
  // Percent-encoded by the interface, decoded (percent_decoded_header).
  PercentDecoded,
};

// The library's view of a raw-body call: the header readers of the shell's rules and the body's
// bytes, which stay in `request` (it must outlive the view). Optional headers are read as sent.
library::RawBodyRequest library_raw_body(const CommandRequest& request, HeaderText required);

}  // namespace vantorix::app::commands
