/*
 * Builds the whole line first, then writes it in one call whose result is ignored.
 */
#include "cloud/sharing/skipped_step.h"

#include <cstdio>
#include <string>

namespace vantorix::cloud {

void note_skipped_step(std::string_view what, const common::AppError& error) {
  const std::string line = "vantorix: " + std::string(what) + ": " + error.display() + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace vantorix::cloud
