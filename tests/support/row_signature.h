#pragma once

#include "app/dispatch/command_spec.h"

#include <string>

namespace vantorix::test_support {

// A row as the command table lists it: its name, where it runs, its arguments (optional ones
// marked "?") and its headers, in order: "save_export in place: Library <raw body> [x-project-id]".
std::string row_signature(const app::CommandSpec& row);

}  // namespace vantorix::test_support
