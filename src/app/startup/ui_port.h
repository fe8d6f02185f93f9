#pragma once

#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantorix::app {

// The interface's origin must stay the same across launches, since its local storage lives
// under it: a fixed port unless VANTORIX_UI_PORT says otherwise (0 picks a free port, for tests).
inline constexpr std::uint16_t kDefaultUiPort = 47813;

// The port from the variable's text, or the default when it is unset (none). Fails with
// "VANTORIX_UI_PORT must be a port number from 0 to 65535" for anything but a decimal number in range.
common::Result<std::uint16_t> ui_port(std::optional<std::string_view> variable);

}  // namespace vantorix::app
