/*
 * Registers the executable as the desktop's handler for the application's link scheme.
 * install_scheme_handler builds the text of two files with the pure functions scheme_handler_entry
 * and with_default_handler, and write_if_changed puts each on disk. Because those functions give
 * the same text for the same input, a repeated call leaves files that are already right untouched.
 */
#include "app/desktop/scheme_handler_entry.h"

#include "common/atomic_file.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace vantorix::app::desktop {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultsSection = "[Default Applications]";

// The file's text, empty when it is missing or unreadable (it is then written anew).
std::string text_of(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return file ? text.str() : std::string();
}

// Writes the text unless the file says exactly that already.
common::Result<void> write_if_changed(const fs::path& path, const std::string& text) {
  if (text_of(path) == text) return {};
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return common::AppError::file(path.parent_path().string() + ": " + error.message());
  return common::write_file_atomic(
      path, text, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// An Exec argument in double quotes, with the characters the desktop entry rules escape.
std::string quoted(const std::string& argument) {
  std::string text = "\"";
  for (char c : argument) {
    // Quoting escapes these with a backslash, and the value's own escaping doubles that backslash.
    if (c == '"' || c == '`' || c == '$') text += "\\\\";
    if (c == '\\') {
      // One backslash of the path becomes four: quoting doubles it, and the value's own escaping
      // doubles it again.
      text += "\\\\\\\\";
      continue;
    }
    if (c == '%') {
      // In an Exec line a percent sign starts a field code such as %u, so a literal one is
      // doubled: "50%" becomes "50%%".
      text += "%%";
      continue;
    }
    text += c;
  }
  return text + "\"";
}

// Splits at line feeds without an empty last line for text that ends in one: "a\nb\n" gives "a"
// and "b", while "a\n\n" gives "a" and "".
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string scheme_handler_entry(const fs::path& executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vantorix\n"
         "Comment=Record, capture and share your screen\n"
         "Exec=" +
         quoted(executable.string()) +
         " %u\n"
         "Terminal=false\n"
         "Categories=AudioVideo;Recorder;\n"
         "MimeType=" +
         std::string(kSchemeHandlerType) + ";\n";
}

std::string with_default_handler(std::string_view mimeapps) {
  const std::string setting = std::string(kSchemeHandlerType) + "=" + std::string(kDesktopEntryName);
  const std::string key = std::string(kSchemeHandlerType) + "=";
  std::vector<std::string> lines = lines_of(mimeapps);
  bool in_defaults = false;
  bool placed = false;
  std::vector<std::string> result;
  for (auto& line : lines) {
    if (!line.empty() && line.front() == '[') {
      // The defaults section ends here without the key, so the setting goes in just before the
      // next section's header.
      if (in_defaults && !placed) {
        result.push_back(setting);
        placed = true;
      }
      in_defaults = line == kDefaultsSection;
    } else if (in_defaults && line.starts_with(key)) {
      // The first entry for the scheme is replaced where it stands; later duplicates in a defaults
      // section are dropped.
      if (!placed) result.push_back(setting);
      placed = true;
      continue;
    }
    result.push_back(std::move(line));
  }
  // The defaults section was the last one, so no following header triggered the insertion.
  if (in_defaults && !placed) {
    result.push_back(setting);
    placed = true;
  }
  // No defaults section exists: one is appended, set off by a blank line unless the text is empty
  // or already ends in one.
  if (!placed) {
    if (!result.empty() && !result.back().empty()) result.emplace_back();
    result.emplace_back(kDefaultsSection);
    result.push_back(setting);
  }
  std::string text;
  for (const auto& line : result) text += line + "\n";
  return text;
}

common::Result<void> install_scheme_handler(const fs::path& executable, const fs::path& data_home,
                                            const fs::path& config_home) {
  const fs::path entry = data_home / "applications" / kDesktopEntryName;
  // The entry is written first, so a failure here returns before mimeapps.list names an entry that
  // could not be stored.
  if (auto written = write_if_changed(entry, scheme_handler_entry(executable)); !written) return written;
  const fs::path mimeapps = config_home / "mimeapps.list";
  return write_if_changed(mimeapps, with_default_handler(text_of(mimeapps)));
}

}  // namespace vantorix::app::desktop
