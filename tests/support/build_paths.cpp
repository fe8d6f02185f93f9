#include "support/build_paths.h"

// The build gives these paths to this file alone: every other test object stays free of the
// checkout's location, so clones in other folders share their compiler cache.
namespace vantorix::test_support {

const char* built_executable() { return VANTORIX_EXECUTABLE; }
const char* test_results_folder() { return VANTORIX_TEST_RESULTS; }
const char* interface_sources() { return VANTORIX_INTERFACE_SOURCES; }
const char* test_tools_folder() { return VANTORIX_TEST_TOOLS; }

}  // namespace vantorix::test_support
