#pragma once

#include "common/result.h"

#include <cstddef>
#include <functional>

namespace vantorix::platform {

// Runs `work` on a new thread whose stack has `stack_bytes` bytes and waits for it to end.
// Fails with the system's text when the thread cannot be created; `work` then has not run.
// An exception that leaves `work` is caught on that thread and given back as the text of a
// Message, so it never crosses the thread boundary.
common::Result<void> run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace vantorix::platform
