/*
 * Probes the source, converts or copies it into a partial file beside the target, and renames that
 * last, so this code gives a file its final name only after the writing succeeded.
 */
#include "library/import/project_media_copy.h"

#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

std::optional<platform::VideoContainer> container_of(std::string_view extension) {
  if (extension == "mp4") return platform::VideoContainer::Mp4;
  if (extension == "mov") return platform::VideoContainer::Mov;
  return std::nullopt;
}

}  // namespace

Result<void> copy_into_project(platform::MediaFiles& files, std::string_view source, const fs::path& folder,
                               std::string_view name, std::string_view extension, std::stop_token stop,
                               const platform::CopyProgressCallback& progress) {
  const fs::path target = folder / std::string(name);
  const fs::path partial = folder / (std::string(name) + std::string(kPartSuffix));
  const fs::path from{std::string(source)};
  const auto facts = files.probe(from);
  const auto container = container_of(extension);
  // A failed probe, no video, a playable stream or an extension without a container each lead to
  // the plain copy: "webm" gives nullopt, so it is copied even when web views cannot play it.
  const bool converts = facts && facts->has_video && !facts->plays_in_web_views && container;
  auto written =
      converts ? files.convert(from, partial, *container, stop, progress) : files.copy(from, partial, stop, progress);
  // Returning before the rename leaves an existing target untouched.
  if (!written)
    return AppError::message(std::string(kCouldNotCopy) + std::string(source) + ": " + written.error().detail());
  std::error_code error;
  fs::rename(partial, target, error);
  if (error) return AppError::file(error);
  return {};
}

}  // namespace vantorix::library
