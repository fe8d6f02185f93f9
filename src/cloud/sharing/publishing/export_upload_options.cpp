/*
 * Checks and normalises what an export upload was asked for, by fixed lists and fallbacks.
 */
#include "cloud/sharing/publishing/export_upload_options.h"

#include "common/ascii_case.h"
#include "common/white_space.h"
#include "library/project/user_text.h"

#include <algorithm>
#include <array>

namespace vantorix::cloud {

bool is_export_aspect(std::string_view aspect) {
  static constexpr std::array<std::string_view, 4> kAspects = {"16:9", "1:1", "4:5", "9:16"};
  return std::ranges::find(kAspects, aspect) != kAspects.end();
}

std::string normalize_video_mime_type(std::string_view mime_type) {
  // Without a ";" find returns npos and substr keeps the whole text. " Video/WebM;codecs=vp9"
  // becomes "video/webm".
  const std::string essence = common::ascii_lower(common::trim_white_space(mime_type.substr(0, mime_type.find(';'))));
  return essence == "video/webm" || essence == "video/quicktime" ? essence : std::string("video/mp4");
}

std::string export_video_title(std::string_view asked, std::string_view project_title) {
  auto title = library::normalize_title(asked);
  // An asked title that normalises to nothing falls back to the project's, taken as it is.
  return title ? std::move(*title) : std::string(project_title);
}

}  // namespace vantorix::cloud
