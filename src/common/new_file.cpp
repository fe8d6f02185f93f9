#include "common/new_file.h"

#include "common/atomic_file.h"
#include "common/unique_path.h"

namespace vantorix::common {
namespace {

namespace fs = std::filesystem;

// Each miss means another writer took the free name between the look and the rename; this many
// in a row means something keeps taking them, and giving up beats spinning.
constexpr int kNameAttempts = 100;

}  // namespace

Result<std::optional<fs::path>> write_new_file(const fs::path& folder, std::string_view wished_name,
                                               std::string_view bytes) {
  auto target = unique_file_path(folder, wished_name);
  if (!target) return std::optional<fs::path>();
  auto writer = AtomicFileWriter::open(*target);
  if (!writer) return writer.error();
  if (auto written = writer->write(bytes); !written) return written.error();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    auto named = writer->commit_as_new(*target);
    if (!named) return named.error();
    if (*named) return std::optional(*target);
    target = unique_file_path(folder, wished_name);
    if (!target) return std::optional<fs::path>();
  }
  return std::optional<fs::path>();
}

}  // namespace vantorix::common
