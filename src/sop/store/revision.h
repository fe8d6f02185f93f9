#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vantorix::sop {

// The number of the draft's last saved document revision; 0 when `revision.json` is missing,
// unreadable or not a revision record (a draft never saved). Thread-safe.
std::uint64_t read_sop_revision(const std::filesystem::path& draft_folder);

// The text of `revision.json` for revision n: compact, `{"revision":n}`.
std::string revision_json(std::uint64_t revision);

}  // namespace vantorix::sop
