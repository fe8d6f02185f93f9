#include "library/import/local_import.h"

#include "library/files/folder_presence.h"
#include "common/json/utf8.h"
#include "common/white_space.h"
#include "library/import/import_file_check.h"
#include "library/import/project_media_copy.h"
#include "library/project/library_folder.h"
#include "library/project/project_store.h"
#include "library/project/user_text.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;
using Clock = std::chrono::steady_clock;

// At most four progress events a second while a file is converted.
constexpr auto kProgressInterval = std::chrono::milliseconds(250);
// How often a running copy looks whether its project went to the Trash.
constexpr auto kPresenceInterval = std::chrono::milliseconds(100);

struct ImportFile {
  std::string path;
  std::string extension;  // normalised: "mp4", "mov" or "webm"
};

struct CheckedImport {
  ImportFile screen;
  std::optional<ImportFile> camera;
  std::string title;
  std::string origin_name;  // the name the user chose, not that of a link's target
};

// The source file's name for the project's origin; empty when it is not valid UTF-8.
std::string origin_name(std::string_view path) {
  const std::string name = fs::path(std::string(path)).filename().string();
  return common::json::is_valid_utf8(name) ? name : std::string();
}

Result<CheckedImport> check_request(const LocalImport& request) {
  CheckedImport checked;
  auto screen = validate_import_file(request.path);
  if (!screen) return screen.error();
  checked.screen = {std::move(screen->resolved_path), std::move(screen->extension)};
  if (request.camera_path && !common::trim_white_space(*request.camera_path).empty()) {
    if (is_same_written_path(request.path, *request.camera_path)) {
      return AppError::message(std::string(kChooseAnotherCameraFile));
    }
    auto camera = validate_import_file(*request.camera_path);
    if (!camera) return camera.error();
    checked.camera = ImportFile{std::move(camera->resolved_path), std::move(camera->extension)};
  }
  const std::string given =
      request.title ? first_characters(common::trim_white_space(*request.title), kMaxTitleCharacters) : "";
  checked.title = given.empty() ? imported_video_title(request.path) : given;
  checked.origin_name = origin_name(request.path);
  return checked;
}

// Runs a copy that stops at exit, or as soon as the project's folder is gone (moved to the
// Trash): nothing more is written into a folder the user threw away.
class WatchedCopy {
 public:
  WatchedCopy(const FolderPresence& presence, std::stop_token exit) : presence_(presence), exit_(std::move(exit)) {}

  std::stop_token token() const { return cancel_.get_token(); }
  bool was_trashed() const { return was_trashed_; }
  bool is_exiting() const { return exit_.stop_requested(); }

  // Called after every packet or chunk.
  void look(Clock::time_point now) {
    if (now - last_look_ < kPresenceInterval) return;
    last_look_ = now;
    if (!presence_.is_still_there()) {
      was_trashed_ = true;
      cancel_.request_stop();
    }
  }

 private:
  const FolderPresence& presence_;  // the caller's, alive for the whole copy
  std::stop_token exit_;
  std::stop_source cancel_;
  std::stop_callback<std::function<void()>> forward_exit_{exit_, [this] { cancel_.request_stop(); }};
  Clock::time_point last_look_{};
  bool was_trashed_ = false;
};

// Why a copy ended early, when it did.
enum class Interruption { None, Trashed, Exiting };

struct CopyOutcome {
  Result<Project> project;
  Interruption interruption = Interruption::None;
};

// Steps 7 to 11: the copies, the probe and the saved "ready" record.
Result<Project> copy_and_record(const Library& library, const ImportState& imports, const CheckedImport& checked,
                                std::string_view id, const fs::path& folder, WatchedCopy& watched,
                                const ImportEvents& events) {
  const auto copy_file = [&](const ImportFile& file, std::string_view role) -> Result<std::string> {
    std::string name = std::string(role) + "." + file.extension;
    Clock::time_point last_event{};
    const auto progress = [&](const platform::CopyProgress& done) {
      const Clock::time_point now = Clock::now();
      watched.look(now);
      // Only a conversion counts its bytes; a plain copy keeps to its three events.
      if (done.total_bytes == 0 || now - last_event < kProgressInterval) return;
      last_event = now;
      ImportProgress counted = import_stage(id, kStageCopying, role);
      counted.received_bytes = done.read_bytes;
      counted.total_bytes = done.total_bytes;
      events.progress(counted);
    };
    auto copied =
        copy_into_project(imports.media_files(), file.path, folder, name, file.extension, watched.token(), progress);
    if (!copied) return copied.error();
    return name;
  };
  auto screen = copy_file(checked.screen, kScreenFile);
  if (!screen) return screen.error();
  std::optional<std::string> camera;
  if (checked.camera) {
    auto copied = copy_file(*checked.camera, kCameraFile);
    if (!copied) return copied.error();
    camera = *std::move(copied);
  }
  // A copy the probe cannot read, or reads without a length or a picture, is no failure: it is
  // ready with every number 0.
  const auto facts = imports.media_files().probe(folder / *screen);
  const auto length = facts && facts->has_video ? platform::whole_milliseconds(facts->duration) : std::nullopt;

  return change_project(library, id, [&](Project& project, const fs::path&) -> Result<void> {
    project.files.screen = *screen;
    project.files.camera = camera;
    project.duration_ms = length.value_or(0);
    project.width = length ? facts->width : 0;
    project.height = length ? facts->height : 0;
    project.status = std::string(kStatusReady);
    ProjectOrigin origin;
    origin.kind = std::string(kOriginKindFile);
    origin.name = checked.origin_name;
    project.origin = std::move(origin);
    return {};
  });
}

CopyOutcome copy_local_import(const Library& library, const ImportState& imports, const CheckedImport& checked,
                              std::string_view id, const ImportEvents& events) {
  auto folder = project_dir_for_id(library, id);
  if (!folder) return {folder.error()};
  if (auto real = prepare_library_folder(library, *folder, MissingLevels::Refuse); !real) return {real.error()};
  auto presence = FolderPresence::open(*folder);
  if (!presence) return {presence.error()};
  WatchedCopy watched(*presence, imports.exit_token());
  CopyOutcome outcome{copy_and_record(library, imports, checked, id, *folder, watched, events)};
  if (!outcome.project) {
    if (watched.was_trashed()) {
      outcome.interruption = Interruption::Trashed;
    } else if (watched.is_exiting()) {
      outcome.interruption = Interruption::Exiting;
    }
  }
  return outcome;
}

}  // namespace

void mark_import_failed(const Library& library, std::string_view id, const AppError& error) {
  const std::string sentence = error.display();
  // A project that cannot be read or saved is left for the start-up repair to settle.
  (void)change_project(library, id, [&sentence](Project& project, const fs::path&) -> Result<void> {
    project.status = std::string(kStatusFailed);
    project.failure = first_characters(sentence, kMaxStoredSentenceCharacters);
    return {};
  });
}

Result<ProjectEntry> import_video(const Library& library, const ImportState& imports, const LocalImport& request,
                                  const ImportEvents& events) {
  auto checked = check_request(request);
  if (!checked) return checked.error();
  auto project =
      create_project(library, checked->camera ? kModeScreenCamera : kModeScreen, checked->title, kStatusImporting);
  if (!project) return project.error();
  const std::string id = project->id;
  if (auto entry = build_project_entry(library, *project)) events.started(*entry);
  events.progress(import_stage(id, kStageCopying, kScreenFile));

  CopyOutcome outcome{AppError::message(std::string(kImportStopped))};
  try {
    outcome = copy_local_import(library, imports, *checked, id, events);
  } catch (const std::exception& failure) {
    // The work ended without a result; the project must not stay "importing" until a restart.
    outcome = {AppError::message(std::string(kImportStopped) + failure.what())};
  }
  if (!outcome.project) {
    switch (outcome.interruption) {
      case Interruption::Trashed:
        // Nothing more is written: the project's record went with its folder.
        return AppError::message(std::string(kProjectNoLongerExists));
      case Interruption::Exiting:
        // The project stays "importing": the next start marks it as interrupted.
        return outcome.project.error();
      case Interruption::None:
        mark_import_failed(library, id, outcome.project.error());
        return outcome.project.error();
    }
  }
  events.progress(import_stage(id, kStageDone, std::nullopt));
  return build_project_entry(library, *std::move(outcome.project));
}

}  // namespace vantorix::library
