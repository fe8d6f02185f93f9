#pragma once

namespace vantorix::test_support {

// The application executable this build made, for tests that start it.
const char* built_executable();
// Where tests keep screenshots for a person to look at.
const char* test_results_folder();
// The interface's TypeScript sources (ui/src) of this checkout.
const char* interface_sources();

}  // namespace vantorix::test_support
