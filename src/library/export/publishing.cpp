#include "library/export/publishing.h"

#include "common/atomic_file.h"
#include "common/clock.h"
#include "library/edit/edit_target.h"
#include "library/project/library_folder.h"
#include "library/project/project_store.h"
#include "library/project/user_text.h"
#include "library/versions/version_folder.h"
#include "library/versions/version_rules.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

constexpr std::array<std::string_view, 3> kPublishedExtensions = {"mp4", "mov", "webm"};

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

// The publish fields of one edit: the project's own or one version's, which carry the same ones.
struct PublishFields {
  const std::uint64_t& edit_revision;
  std::optional<PublishedFile>& published;
  std::optional<std::string>& publish_status;
  std::optional<std::string>& publish_error;
  std::optional<std::uint64_t>& publishing_revision;
};

template <class Edit>
PublishFields fields_of(Edit& edit) {
  return {edit.edit_revision, edit.published, edit.publish_status, edit.publish_error, edit.publishing_revision};
}

// The fields of the main edit for none, or of the version with that id.
Result<PublishFields> publish_fields(Project& project, const std::optional<std::string>& version_id) {
  if (!version_id) return fields_of(project);
  auto version = find_version(project.versions, *version_id);
  if (!version) return version.error();
  return fields_of(**version);
}

// A version argument as the functions here use it: none for the main edit.
std::optional<std::string> version_of(const std::optional<std::string>& version_id) {
  return is_main_version_id(version_id) ? std::nullopt : version_id;
}

// Where an edit's published file lies, relative to the project folder: "" for the main edit,
// "versions/<id>/" for a version.
std::string published_prefix(const std::optional<std::string>& version_id) {
  if (!version_id) return {};
  return std::string(kVersionsFolderName) + "/" + *version_id + "/";
}

// Whether `file` is a name that publishing gives this edit, so that replacing it may remove it.
// A record that names anything else (edited by hand, or by another build) keeps its file.
bool is_own_published_file(std::string_view file, const std::string& prefix) {
  for (const std::string_view extension : kPublishedExtensions) {
    if (file == prefix + "published." + std::string(extension)) return true;
  }
  return false;
}

Result<ProjectEntry> entry_of(const Library& library, Result<Project> project) {
  if (!project) return project.error();
  return build_project_entry(library, *std::move(project));
}

}  // namespace

Result<ProjectEntry> begin_publish(const Library& library, std::string_view id, std::uint64_t edit_revision,
                                   const std::optional<std::string>& version_id) {
  const auto version = version_of(version_id);
  return entry_of(library, change_project(library, id, [&](Project& project, const fs::path&) -> Result<void> {
                    auto edit = publish_fields(project, version);
                    if (!edit) return edit.error();
                    if (edit->edit_revision != edit_revision) {
                      return message(version ? kVersionChangedBeforePublish : kProjectChangedBeforePublish);
                    }
                    edit->publish_status = std::string(kPublishRendering);
                    edit->publish_error.reset();
                    edit->publishing_revision = edit_revision;
                    return {};
                  }));
}

Result<ProjectEntry> fail_publish(const Library& library, std::string_view id, std::uint64_t edit_revision,
                                  std::string_view failure, const std::optional<std::string>& version_id) {
  const auto version = version_of(version_id);
  return entry_of(library, change_project(library, id, [&](Project& project, const fs::path&) -> Result<void> {
                    auto edit = publish_fields(project, version);
                    if (!edit) return edit.error();
                    if (edit->publishing_revision == edit_revision) {
                      edit->publish_status = std::string(kPublishError);
                      edit->publish_error = first_characters(failure, kMaxStoredSentenceCharacters);
                      edit->publishing_revision.reset();
                    }
                    return {};
                  }));
}

Result<ProjectEntry> finish_publish(const Library& library, const RenderedVideo& video) {
  auto project_folder = project_dir_for_id(library, video.project_id);
  if (!project_folder) return project_folder.error();
  fs::path edit_folder = *project_folder;
  if (video.version_id) {
    auto folder = version_folder(*project_folder, *video.version_id);
    if (!folder) return folder.error();
    edit_folder = *std::move(folder);
  }
  const std::string name = "published." + std::string(published_extension(video.media_type));
  const std::string prefix = published_prefix(video.version_id);
  const fs::path target = edit_folder / name;

  Result<Project> saved = [&]() -> Result<Project> {
    const LibraryLock lock = library.lock();
    auto project = read_project_file(library, video.project_id);
    if (!project) return project.error();
    auto edit = publish_fields(*project, video.version_id);
    if (!edit) return edit.error();
    if (edit->edit_revision != video.edit_revision) {
      return message(video.version_id ? kVersionChangedWhileRendering : kProjectChangedWhileRendering);
    }

    if (auto prepared = prepare_library_folder(library, edit_folder, MissingLevels::Create); !prepared) {
      return prepared.error();
    }
    std::error_code error;
    if (auto written = common::write_file_atomic(target, video.bytes); !written) return written.error();

    const std::optional<PublishedFile> previous = edit->published;
    edit->published = PublishedFile{prefix + name,      video.media_type,      video.edit_revision, video.duration_ms,
                                    video.bytes.size(), common::now_unix_ms(), video.audio_ranges,  {}};
    edit->publish_status = std::string(kPublishReady);
    edit->publish_error.reset();
    edit->publishing_revision.reset();
    const bool replaced_in_place = previous && previous->file == prefix + name;
    if (auto stored = save_project_json(library, lock, *project); !stored) {
      // The record still names the previous file; a new name would be left unreferenced.
      if (!replaced_in_place) fs::remove(target, error);
      return stored.error();
    }
    if (previous && !replaced_in_place && is_own_published_file(previous->file, prefix)) {
      // The new file is recorded; an old one that cannot go only costs space.
      fs::remove(*project_folder / previous->file, error);
    }
    return project;
  }();
  return entry_of(library, std::move(saved));
}

}  // namespace vantorix::library
