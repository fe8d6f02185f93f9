#pragma once

#include "common/app_error.h"

#include <string_view>

// A step of a cloud operation that the operation can do without (a thumbnail, the audio for the
// web application's transcript, the local transcript, the description) and that failed: one line
// "vantorix: {what}: {error}" on standard error, for whoever reads the program's output. The
// person is not told; the operation goes on. Thread-safe.
namespace vantorix::cloud {

void note_skipped_step(std::string_view what, const common::AppError& error);

}  // namespace vantorix::cloud
