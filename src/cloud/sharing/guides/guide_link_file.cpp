/*
 * Keeps the link between a draft folder and its cloud guide in one JSON file. Reading folds each
 * kind of failure into "no link", while writing reports its errors. Nothing is cached, so each
 * read sees what the last write or removal left.
 */
#include "cloud/sharing/guides/guide_link_file.h"

#include "common/atomic_file.h"
#include "common/json/json.h"
#include "common/whole_file.h"

#include <system_error>

namespace vantorix::cloud {
namespace {

std::filesystem::path link_path(const std::filesystem::path& draft_folder) {
  return draft_folder / settings::kSopCloudLinkFileName;
}

}  // namespace

std::optional<settings::SopCloudLink> read_sop_cloud_link(const std::filesystem::path& draft_folder) {
  auto text = common::read_whole_file(link_path(draft_folder));
  if (!text) return std::nullopt;
  auto link = common::json::from_text<settings::SopCloudLink>(*text);
  if (!link) return std::nullopt;
  return *std::move(link);
}

std::optional<settings::SopCloudLink> sop_cloud_link_for_server(const std::filesystem::path& draft_folder,
                                                                std::string_view convex_url) {
  auto link = read_sop_cloud_link(draft_folder);
  // A link made on another backend is left on disk and only hidden from the caller; an empty guide
  // id counts as no link too.
  if (!link || link->convex_url != convex_url || link->sop_id.empty()) return std::nullopt;
  return link;
}

common::Result<void> write_sop_cloud_link(const std::filesystem::path& draft_folder,
                                          const settings::SopCloudLink& link) {
  // A unique temporary file per write, flushed before the rename: two writers never share one,
  // and a crash leaves the old link or the new one.
  return common::write_file_atomic(link_path(draft_folder), common::json::to_pretty(link));
}

void remove_sop_cloud_link(const std::filesystem::path& draft_folder) {
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing.
  std::filesystem::remove(link_path(draft_folder), ignored);
}

}  // namespace vantorix::cloud
