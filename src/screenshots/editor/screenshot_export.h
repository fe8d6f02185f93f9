#pragma once

#include "common/result.h"
#include "platform/dialogs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Exporting an edited screenshot as a PNG or JPEG file outside the screenshot folder: on the
// user's desktop under a free name, or where the save panel puts it.
namespace vantorix::screenshots {

inline constexpr std::string_view kNotTheChosenFormat = "The exported image is not the chosen format";
inline constexpr std::string_view kNoDesktopFolder = "No Desktop folder";
inline constexpr std::string_view kNoFreeScreenshotName = "There is no free name for the screenshot on the Desktop";
inline constexpr std::string_view kExportNameFallback = "Vantorix Screenshot";

enum class ExportFormat { Png, Jpeg };

// Exactly "jpeg" is JPEG; every other text PNG.
ExportFormat export_format(std::string_view text);

// The file name for an export: the name's first 120 characters with letters, digits and
// " -_.()" kept and every other character "-"; white space trimmed, one ".png", ".jpg" or
// ".jpeg" taken off the end, trimmed again, leading dots removed; "Vantorix Screenshot" when
// nothing is left; then ".png" or ".jpg".
std::string export_file_name(std::string_view name, ExportFormat format);

// What an export asks for.
struct ExportRequest {
  std::string name;  // as the user typed it
  ExportFormat format = ExportFormat::Png;
  bool asks_where = false;  // show the save panel
  std::string_view bytes;   // the encoded picture
  // Where the panel starts: the library's Screenshots folder, beside the screenshot itself.
  std::filesystem::path panel_folder{};
};

// Writes the picture and answers its path as text, or none when the user cancelled the panel
// (nothing written); the panel starts in `panel_folder`. Without the panel the file is new on the desktop folder (the home folder
// when there is none) and never replaces another. Errors: "The exported image is not the chosen
// format", "No Desktop folder", the panel's failure text, "Unusable location: {}", "There is no
// free name for the screenshot on the Desktop", a File error. The panel blocks: run it on the
// pool for blocking work.
common::Result<std::optional<std::string>> export_screenshot(platform::Dialogs& dialogs, const ExportRequest& request);

}  // namespace vantorix::screenshots
