#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace vantorix::sop {

// The next entry of a listing of a draft's `assets` folder that a save may delete: its extension
// is exactly "png" (lower case), its stem a valid asset id, and that id not in `referenced`.
// Entries the listing reports as errors, other files and ids that are not asset ids are passed
// over, so nothing but an image the store named itself is ever yielded. None once the listing is
// exhausted; it then stays exhausted. Thread-safe for different listings.
std::optional<std::filesystem::path> next_unreferenced_sop_asset(std::filesystem::directory_iterator& listing,
                                                                 const std::set<std::string>& referenced);

}  // namespace vantorix::sop
