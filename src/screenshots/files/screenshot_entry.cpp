/*
 * Builds the screenshot list afresh from the disk on each call. A file is judged by its name
 * first, then by its type, and only then opened for its header and matched with its companions, so
 * other files cost little. Failing a required check leaves the file out, whereas an unreadable
 * picture size or time only becomes zero.
 */
#include "screenshots/files/screenshot_entry.h"

#include "library/project/path_text.h"
#include "screenshots/files/companion_files.h"
#include "screenshots/png_size.h"
#include "screenshots/screenshot_names.h"
#include "settings/share_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace vantorix::screenshots {

namespace {

namespace fs = std::filesystem;

// The signature and the header chunk, all that the size needs.
constexpr std::size_t kHeaderReadBytes = 33;

std::uint64_t unix_ms(const struct statx_timestamp& time) {
  // A negative time would wrap to a huge unsigned number and sort as the newest.
  if (time.tv_sec < 0) return 0;
  // 5 seconds and 250000000 nanoseconds give 5250.
  return static_cast<std::uint64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

PngSize png_file_size(const fs::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return {};
  std::string head(kHeaderReadBytes, '\0');
  std::size_t filled = 0;
  // read may deliver fewer bytes than asked for, so it is repeated until the header is full, the
  // file ends or an error stops it.
  while (filled < head.size()) {
    const ssize_t got = ::read(descriptor, head.data() + filled, head.size() - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(descriptor);
  // Only the bytes really read are passed on, so the zeros that pad the buffer are not taken for
  // part of a short file.
  auto size = read_png_size(std::string_view(head).substr(0, filled));
  return size ? *size : PngSize{};
}

}  // namespace

bool is_listable_screenshot_name(std::string_view name) {
  return name.ends_with(".png") && !has_companion_ending(name) && !name.starts_with(kTextCapturePrefix) &&
         !name.starts_with(".");
}

std::uint64_t file_created_ms(const fs::path& path) {
  struct statx status {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0) return 0;
  // statx can succeed without a birth time, as not every file system keeps one; the mask tells
  // which fields were filled in.
  if ((status.stx_mask & STATX_BTIME) != 0) return unix_ms(status.stx_btime);
  if ((status.stx_mask & STATX_MTIME) != 0) return unix_ms(status.stx_mtime);
  return 0;
}

std::optional<settings::ScreenshotEntry> read_screenshot_entry(const fs::path& path) {
  if (!path.has_filename()) return std::nullopt;
  const std::string name = library::path_text(path.filename());
  if (!is_listable_screenshot_name(name)) return std::nullopt;
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error || !fs::is_regular_file(status)) return std::nullopt;
  const auto size_bytes = fs::file_size(path, error);
  if (error) return std::nullopt;
  const PngSize size = png_file_size(path);
  settings::ScreenshotEntry entry;
  entry.path = library::path_text(path);
  entry.file_name = name;
  entry.title = trim_png_suffix(name);
  entry.width = size.width;
  entry.height = size.height;
  entry.size_bytes = size_bytes;
  entry.created_at = file_created_ms(path);
  // A look that fails counts as not edited and does not drop the entry.
  entry.edited = fs::exists(screenshot_sidecar_path(path, kOriginalEnding), error);
  if (auto share = settings::read_share_record(screenshot_sidecar_path(path, kShareEnding))) {
    entry.share_url = share->share_url;
  }
  return entry;
}

std::vector<settings::ScreenshotEntry> list_screenshots(const fs::path& folder) {
  std::vector<settings::ScreenshotEntry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return entries;
  // A folder that stops being readable midway ends the loop, and the entries gathered so far are
  // still answered.
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    if (auto entry = read_screenshot_entry(it->path())) entries.push_back(*std::move(entry));
  }
  // Files with an unknown time carry 0 and so come last.
  std::ranges::stable_sort(entries, [](const auto& a, const auto& b) { return a.created_at > b.created_at; });
  return entries;
}

}  // namespace vantorix::screenshots
