/*
 * Builds a draft's folder path only from an id that passed a strict check. Hexadecimal digits with
 * hyphens at fixed places leave no room for a separator or a dot, so the id adds exactly one
 * folder name.
 */
#include "sop/file/sop_path.h"

#include "sop/file/capture_file.h"
#include "sop/session/sop_capture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace vantorix::sop {
namespace {

// Offsets that follow from the group lengths: 8 digits put the first hyphen at 8, and each group
// of 4 moves the next one on by 5, up to 23.
constexpr std::array<std::size_t, 4> kHyphens = {8, 13, 18, 23};

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool is_sop_id(std::string_view id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool hyphen_here = std::ranges::find(kHyphens, i) != kHyphens.end();
    if (hyphen_here ? id[i] != '-' : !is_hex_digit(id[i])) return false;
  }
  return true;
}

common::Result<std::filesystem::path> check_sop_path(const std::filesystem::path& library_root, std::string_view id) {
  if (!is_sop_id(id)) return common::AppError::message(std::string(kNotAVantorixSop));
  return library_root / kSopsFolderName / std::string(id);
}

}  // namespace vantorix::sop
