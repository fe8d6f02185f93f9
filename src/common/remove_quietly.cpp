/*
 * Deletes a file through the error_code overload, so file-system errors do not throw.
 */
#include "common/remove_quietly.h"

#include <system_error>

namespace vantorix::common {

void remove_quietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace vantorix::common
