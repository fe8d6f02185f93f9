/*
 * Derives a file name for an encoded picture, checks that its bytes start like the format asked
 * for, and writes them either where the save panel answers or into the desktop or home folder. The
 * check comes before both ways, so a mismatch opens no panel and writes nothing. The two ways
 * differ when a file is already there: the panel's choice is written over, while the direct way
 * takes only a free name.
 */
#include "screenshots/editor/screenshot_export.h"

#include "common/app_folders.h"
#include "common/atomic_file.h"
#include "common/new_file.h"
#include "common/user_dirs.h"
#include "common/white_space.h"
#include "library/project/path_text.h"
#include "screenshots/screenshot_names.h"

#include <array>
#include <system_error>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using common::AppError;

// Compared by exact case, so "Shot.PNG" is not recognised and would be exported as "Shot.PNG.png".
constexpr std::array<std::string_view, 3> kPictureEndings{".png", ".jpg", ".jpeg"};
constexpr std::array<unsigned char, 8> kPngSignature{137, 80, 78, 71, 13, 10, 26, 10};
// The start-of-image marker FF D8 and the FF that opens the next marker; the byte after it differs
// between JPEG files, so it is not compared.
constexpr std::array<unsigned char, 3> kJpegStart{0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool starts_with_bytes(std::string_view bytes, const std::array<unsigned char, N>& start) {
  if (bytes.size() < N) return false;
  for (std::size_t at = 0; at < N; ++at) {
    // Where char is signed, the first PNG byte would read as -119 and never equal 137 without the
    // cast.
    if (static_cast<unsigned char>(bytes[at]) != start[at]) return false;
  }
  return true;
}

bool matches_format(std::string_view bytes, ExportFormat format) {
  return format == ExportFormat::Jpeg ? starts_with_bytes(bytes, kJpegStart) : starts_with_bytes(bytes, kPngSignature);
}

std::string_view without_picture_ending(std::string_view name) {
  for (std::string_view ending : kPictureEndings) {
    // Returning at the first match takes off one ending only: "a.png.jpg" becomes "a.png".
    if (name.ends_with(ending)) return name.substr(0, name.size() - ending.size());
  }
  return name;
}

// The desktop folder when it exists, else the home folder.
std::optional<fs::path> export_folder() {
  std::error_code error;
  // With the error code, a desktop that cannot be examined counts as missing instead of throwing,
  // and the home folder is used.
  if (auto desktop = common::desktop_folder(); desktop && fs::is_directory(*desktop, error)) return desktop;
  return common::home_folder();
}

platform::FileFilter filter_for(ExportFormat format) {
  if (format == ExportFormat::Jpeg) return {"JPEG image", {"jpg", "jpeg"}};
  return {"PNG image", {"png"}};
}

common::Result<std::optional<std::string>> save_where_chosen(platform::Dialogs& dialogs, const std::string& file_name,
                                                             const ExportRequest& request) {
  platform::SaveDialogOptions panel{
      .start_folder = request.panel_folder, .proposed_name = file_name, .filters = {filter_for(request.format)}};
  auto answer = dialogs.choose_save_location(panel);
  if (!answer) return answer.error();
  // A cancelled panel is a success without a path, which the caller can tell from an error.
  if (!*answer) return std::optional<std::string>();
  if (!(*answer)->is_local()) return AppError::message("Unusable location: " + (*answer)->unusable_reason);
  // The user chose this place, replacing a file there if they said so; the write is whole or not at all.
  if (auto written = common::write_file_atomic((*answer)->path, request.bytes); !written) return written.error();
  return std::optional(library::path_text((*answer)->path));
}

}  // namespace

ExportFormat export_format(std::string_view text) { return text == "jpeg" ? ExportFormat::Jpeg : ExportFormat::Png; }

std::string export_file_name(std::string_view name, ExportFormat format) {
  const std::string kept = keep_name_characters(name);
  // The view points into `kept`, which has to outlive it. For JPEG, " ..Shot .png" is trimmed to
  // "..Shot .png", loses its ending and the space before it, then its dots, and ends as
  // "Shot.jpg".
  std::string_view base = common::trim_white_space(without_picture_ending(common::trim_white_space(kept)));
  while (base.starts_with('.')) base.remove_prefix(1);
  std::string file_name = base.empty() ? std::string(kExportNameFallback) : std::string(base);
  return file_name + (format == ExportFormat::Jpeg ? ".jpg" : ".png");
}

common::Result<std::optional<std::string>> export_screenshot(platform::Dialogs& dialogs, const ExportRequest& request) {
  const std::string file_name = export_file_name(request.name, request.format);
  if (!matches_format(request.bytes, request.format)) return AppError::message(std::string(kNotTheChosenFormat));
  if (request.asks_where) return save_where_chosen(dialogs, file_name, request);
  const auto folder = export_folder();
  if (!folder) return AppError::message(std::string(kNoDesktopFolder));
  auto written = common::write_new_file(*folder, file_name, request.bytes);
  if (!written) return written.error();
  // A result without a path means that no free name was found, as opposed to a write that failed.
  if (!*written) return AppError::message(std::string(kNoFreeScreenshotName));
  return std::optional(library::path_text(**written));
}

}  // namespace vantorix::screenshots
