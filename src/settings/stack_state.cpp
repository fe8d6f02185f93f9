/*
 * Keeps the capture stack's collapsed flag in a file of its own, so saving it never rewrites the
 * stack's corner or dismiss time.
 */
#include "settings/stack_state.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

StackState load_stack_state(const std::filesystem::path& data_folder) {
  return load_record_file<StackState>(data_folder / kStackStateFileName).value_or(StackState{});
}

common::Result<void> write_stack_state(const std::filesystem::path& data_folder, const StackState& state) {
  return save_record_file(data_folder / kStackStateFileName, state);
}

}  // namespace vantorix::settings
