#pragma once

namespace vantorix::test_support {

// The application executable this build made, for tests that start it.
const char* built_executable();
// Where tests keep screenshots for a person to look at.
const char* test_results_folder();

}  // namespace vantorix::test_support
