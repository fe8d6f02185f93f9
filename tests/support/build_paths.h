#pragma once

namespace vantorix::test_support {

// The application executable this build made, for tests that start it.
const char* built_executable();
// Where tests keep screenshots for a person to look at.
const char* test_results_folder();
// The interface's TypeScript sources (ui/src) of this checkout.
const char* interface_sources();
// The folder of the test programs this build made (wayland_pattern_window and the like).
const char* test_tools_folder();

}  // namespace vantorix::test_support
