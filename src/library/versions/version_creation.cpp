/*
 * Turns the items a caller sends into stored versions of a recording, all of them or none.
 * create_versions works inside change_project: it checks that the project is ready and has room,
 * then has make_version check and build each item against a working copy of the list that already
 * holds the earlier items. The copy replaces the project's list only once the last item has
 * passed, and the reply is built from the project that change_project hands back.
 */
#include "library/versions/version_creation.h"

#include "common/clock.h"
#include "library/edit/edit_saving.h"
#include "library/edit/edit_state_migration.h"
#include "library/edit/edit_target.h"
#include "library/project/project_store.h"
#include "library/versions/version_name.h"
#include "library/versions/version_rules.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vantorix::library {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

namespace {

const json::Value* present(const std::optional<json::Value>& value) { return value ? &*value : nullptr; }

bool is_taken(const std::vector<ProjectVersion>& versions, std::string_view id) {
  return std::ranges::any_of(versions, [&](const ProjectVersion& v) { return v.id == id; });
}

// The order after the largest one stored; a version already at the very end shares that place.
std::uint32_t next_order(const std::vector<ProjectVersion>& versions) {
  // An empty list gives 1. Stored orders 1, 4 and 2 give 5: gaps are not filled again.
  std::uint32_t largest = 0;
  for (const ProjectVersion& version : versions) largest = std::max(largest, version.order);
  // Adding 1 to the largest 32-bit value would wrap to 0 and place the new version below all
  // others.
  return largest == std::numeric_limits<std::uint32_t>::max() ? largest : largest + 1;
}

Result<ProjectVersion> make_version(NewVersion item, const std::vector<ProjectVersion>& existing) {
  // Main needs its own test, because is_valid_version_id accepts "main".
  if (item.id == kMainVersionId || !is_valid_version_id(item.id) || is_taken(existing, item.id)) {
    return AppError::message(std::string(kInvalidOrDuplicateVersionId));
  }
  if (item.kind != kVersionKindVersion && item.kind != kVersionKindClip) {
    return AppError::message(std::string(kInvalidVersionKind));
  }
  if (!item.edit_state.is_object()) return AppError::message(std::string(kInvalidEditState));
  const std::uint64_t now = common::now_unix_ms();

  ProjectVersion version;
  // Reads item.kind, which is moved away further down, so the name has to be settled first.
  version.name =
      normalize_version_name(item.name, item.kind == kVersionKindClip ? kDefaultClipName : kDefaultVersionName);
  // The outer result tells failure and the inner optional tells absence: a missing or null source
  // passes and is stored as none.
  auto source = check_version_settings(present(item.source));
  if (!source) return source.error();
  version.edit_state = upgrade_edit_state(std::move(item.edit_state));
  if (item.title) version.title = normalize_version_title(*item.title);
  auto caption_style = check_version_settings(present(item.caption_style));
  if (!caption_style) return caption_style.error();
  auto export_settings = check_version_settings(present(item.export_settings));
  if (!export_settings) return export_settings.error();

  version.id = std::move(item.id);
  version.kind = std::move(item.kind);
  version.order = next_order(existing);
  version.source = *std::move(source);
  version.zoom_effects = std::move(item.zoom_effects);
  version.caption_style = *std::move(caption_style);
  version.export_settings = *std::move(export_settings);
  // Both times come from one reading of the clock, so a new version starts with them equal.
  version.created_at = now;
  version.updated_at = now;
  return version;
}

}  // namespace

std::string too_many_versions(std::size_t edits) {
  return "A recording can have up to " + std::to_string(kMaxEditsPerRecording) +
         " versions, Main included (this one has " + std::to_string(edits) + ").";
}

Result<ProjectEntry> create_versions(const Library& library, std::string_view id, std::vector<NewVersion> versions) {
  // The items are moved out of the captured vector, so this callback is good for a single run.
  auto project = change_project(library, id, [&versions](Project& project, const fs::path&) -> Result<void> {
    if (auto ready = require_ready_to_edit(project); !ready) return ready.error();
    const std::size_t stored = project.versions.size();
    // The 1 stands for Main, which is not in the list. With 47 stored, 2 new ones make 50 and
    // pass; 3 make 51 and fail, and the sentence then reports 48.
    if (stored + versions.size() + 1 > kMaxEditsPerRecording) return AppError::message(too_many_versions(stored + 1));
    std::vector<ProjectVersion> all = project.versions;
    for (NewVersion& item : versions) {
      auto version = make_version(std::move(item), all);
      if (!version) return version.error();
      // Later items are checked against this one too, which catches an id repeated within the call
      // and lets the orders rise from item to item.
      all.push_back(*std::move(version));
    }
    project.versions = std::move(all);
    return {};
  });
  if (!project) return project.error();
  return build_project_entry(library, *std::move(project));
}

}  // namespace vantorix::library
