/*
 * Keeps one token as a line of text in a file, and applies the same check before writing and after
 * reading.
 */
#include "platform/linux/portal_restore_token.h"

#include "common/atomic_file.h"
#include "common/whole_file.h"

#include <algorithm>
#include <system_error>

namespace vantorix::platform::linux {

namespace {

// Portals hand out UUIDs or similar; anything far longer is not theirs.
constexpr std::size_t kLongestToken = 512;

}  // namespace

bool is_restore_token(const std::string& token) {
  if (token.empty() || token.size() > kLongestToken) return false;
  // Spaces and control characters fail, and so do bytes from 0x80 up, whether char is signed
  // (negative) or unsigned (above 0x7f).
  return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::optional<std::string> PortalRestoreToken::load() const {
  // The extra byte is for the newline that store() adds: a token of 512 characters makes a file of
  // 513.
  auto text = common::read_whole_file_within(file_, kLongestToken + 1);
  if (!text || !*text) return std::nullopt;
  std::string token = **text;
  if (!token.empty() && token.back() == '\n') token.pop_back();
  if (!is_restore_token(token)) return std::nullopt;
  return token;
}

common::Result<void> PortalRestoreToken::store(const std::string& token) const {
  if (!is_restore_token(token)) return common::AppError::message("the desktop portal gave an unusable restore token");
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) return common::AppError::file(error);
  return common::write_file_atomic(file_, token + "\n",
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

common::Result<void> PortalRestoreToken::forget() const {
  std::error_code error;
  // Removing a file that does not exist sets no error, so forgetting twice succeeds.
  std::filesystem::remove(file_, error);
  if (error) return common::AppError::file(error);
  return {};
}

}  // namespace vantorix::platform::linux
