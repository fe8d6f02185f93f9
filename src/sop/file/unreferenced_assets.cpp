#include "sop/file/unreferenced_assets.h"

#include "sop/file/asset_path.h"

#include <system_error>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;

// path::extension() follows the rule wanted here: a name that starts with its only "." (".png")
// has no extension.
bool is_unreferenced_image(const fs::path& path, const std::set<std::string>& referenced) {
  const fs::path name = path.filename();
  if (name.extension() != ".png") return false;
  const std::string stem = name.stem().string();
  return is_valid_sop_asset_id(stem) && !referenced.contains(stem);
}

}  // namespace

std::optional<fs::path> next_unreferenced_sop_asset(fs::directory_iterator& listing,
                                                    const std::set<std::string>& referenced) {
  while (listing != fs::directory_iterator()) {
    fs::path path = listing->path();
    std::error_code error;
    listing.increment(error);  // past an error the listing cannot go on
    if (error) listing = fs::directory_iterator();
    if (is_unreferenced_image(path, referenced)) return path;
  }
  return std::nullopt;
}

}  // namespace vantorix::sop
