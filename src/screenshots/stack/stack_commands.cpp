/*
 * Carries out the commands on the capture stack: showing, closing, pinning and reopening cards,
 * finishing GIFs, and changing the window's height, collapsed flag and settings. A command that
 * changes the fields itself takes the stack's lock, gives up if it is poisoned, edits the fields,
 * saves what belongs on disk, and then updates the window or sends the new view while still
 * holding the lock. The commands that add a card prepare a Capture first and leave the rest to
 * push_capture_card(). Failed writes are only logged, so memory and disk may differ until a later
 * save.
 */
#include "screenshots/stack/stack_commands.h"

#include "common/clock.h"
#include "library/project/path_text.h"
#include "library/project/project_store.h"
#include "library/project/recording_path.h"
#include "recording/display_list.h"
#include "screenshots/stack/stack_push.h"
#include "screenshots/stack/stack_window.h"
#include "settings/stack_state.h"
#include "library/project/record_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

namespace vantorix::screenshots {

namespace {

namespace fs = std::filesystem;
using common::AppError;
using settings::Capture;
using settings::CaptureStackChanged;

// Heights are compared with the last accepted one, so small steps add up: after 300, 300.3 is
// ignored and 300.6 taken.
constexpr double kHeightTolerance = 0.5;

void log_unsaved(std::string_view what, const common::Result<void>& written) {
  // A string_view need not end in a null, hence the explicit length.
  if (!written)
    std::fprintf(stderr, "[capture-stack] %.*s not saved: %s\n", static_cast<int>(what.size()), what.data(),
                 written.error().display().c_str());
}

// Where the settings files go; a folder that cannot be made shows in the write's failure.
void make_data_folder(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
}

}  // namespace

common::Result<CaptureStackChanged> capture_stack_view(CaptureStack& stack) {
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  return stack_view(*fields);
}

common::Result<void> set_capture_stack_size(CaptureStack& stack, StackDesktop& desktop, double height) {
  // NaN would fail the tolerance test below and be stored, so it is refused before the lock is
  // taken.
  if (!std::isfinite(height)) return AppError::message(std::string(kStackHeightNotANumber));
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  if (fields->requested_height && std::abs(*fields->requested_height - height) < kHeightTolerance) return {};
  fields->requested_height = height;
  place_capture_stack_window(desktop, *fields);
  return {};
}

common::Result<CaptureStackChanged> set_capture_stack_collapsed(CaptureStack& stack, StackDesktop& desktop,
                                                                bool is_collapsed) {
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  // The file is written only on a change, while the window is placed and the event sent either
  // way.
  if (fields->collapsed != is_collapsed) {
    fields->collapsed = is_collapsed;
    make_data_folder(stack.data_folder());
    log_unsaved("collapsed flag", settings::write_stack_state(stack.data_folder(), {is_collapsed}));
  }
  place_capture_stack_window(desktop, *fields);
  CaptureStackChanged view = stack_view(*fields);
  desktop.emit_stack_changed(view);
  return view;
}

common::Result<void> close_capture_card(CaptureStack& stack, StackDesktop& desktop, std::string_view id) {
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  // An unknown id removes nothing and is no error, so a card may be closed twice.
  std::erase_if(fields->cards, [&](const settings::StackCard& card) { return card.capture.id == id; });
  if (!fields->cards.empty()) {
    desktop.emit_stack_changed(stack_view(*fields));
    return {};
  }
  // The height belonged to the window now going; if kept, it could make the next window's first
  // report look unchanged.
  fields->requested_height.reset();
  if (desktop.window_exists()) desktop.destroy_window();
  return {};
}

common::Result<void> pin_capture_card(CaptureStack& stack, StackDesktop& desktop, std::string_view id, bool is_pinned) {
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  auto card = std::ranges::find_if(fields->cards, [&](const settings::StackCard& c) { return c.capture.id == id; });
  if (card == fields->cards.end()) return AppError::message(std::string(kCardClosed));
  // Pinning changes memory only; no file is written here.
  card->pinned = is_pinned;
  desktop.emit_stack_changed(stack_view(*fields));
  return {};
}

common::Result<void> capture_gif_ready(CaptureStack& stack, StackDesktop& desktop, const library::Library& library,
                                       std::string_view id, const std::optional<std::string>& path) {
  std::optional<std::string> gif;
  // The path is checked before the lock is taken, and a refused one leaves the card still marked
  // as being made.
  if (path) {
    auto checked = library::check_recording_path(library, *path);
    if (!checked) return checked.error();
    gif = library::path_text(*checked);
  }
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  const auto finish = [&](Capture& capture) {
    if (capture.id != id) return;
    capture.making_gif = false;
    if (gif) {
      capture.path = *gif;
    } else {
      // Without a GIF the capture falls back to a video at the path it already has.
      capture.kind = settings::CaptureKind::Video;
    }
  };
  // The two lists hold separate copies of a capture, so both are updated; either may no longer
  // have it.
  for (auto& card : fields->cards) finish(card.capture);
  for (auto& capture : fields->recent) finish(capture);
  save_recent_captures(stack.data_folder(), fields->recent);
  desktop.emit_stack_changed(stack_view(*fields));
  return {};
}

common::Result<settings::StackSettings> capture_stack_settings(CaptureStack& stack) {
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  return fields->settings;
}

common::Result<settings::StackSettings> save_capture_stack_settings(CaptureStack& stack, StackDesktop& desktop,
                                                                    settings::StackSettings settings) {
  // A value of 900 becomes 600, and the caller gets the limited settings back.
  settings.auto_dismiss_seconds = std::min(settings.auto_dismiss_seconds, kMaxAutoDismissSeconds);
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  fields->settings = settings;
  make_data_folder(stack.data_folder());
  log_unsaved("stack settings", settings::write_stack_settings(stack.data_folder(), settings));
  // Without a window the new settings are only stored.
  if (desktop.window_exists()) {
    place_capture_stack_window(desktop, *fields);
    desktop.emit_stack_changed(stack_view(*fields));
  }
  return settings;
}

std::vector<Capture> recent_captures_on_disk(CaptureStack& stack) {
  auto fields = stack.guarded().lock();
  // A poisoned stack looks empty here, so reopen_capture_card() then reports the capture as no
  // longer available.
  if (fields.is_poisoned()) return {};
  std::vector<Capture> present;
  for (const Capture& capture : fields->recent) {
    std::error_code error;
    // A query that fails counts as a missing file; the entry itself stays in the recent list.
    if (fs::exists(fs::path(capture.path), error)) present.push_back(capture);
  }
  return present;
}

common::Result<void> reopen_capture_card(CaptureStack& stack, StackDesktop& desktop, std::string_view id) {
  // Works on copies: the lock is free again before the display lookup and the push.
  const std::vector<Capture> present = recent_captures_on_disk(stack);
  auto found = std::ranges::find_if(present, [&](const Capture& capture) { return capture.id == id; });
  if (found == present.end()) return AppError::message(std::string(kCaptureNoLongerAvailable));
  Capture capture = *found;
  const platform::DisplayLayout layout = desktop.capture().display_layout();
  std::vector<std::uint32_t> active;
  // Every listed display is offered as a candidate; the result replaces the display stored with
  // the capture.
  for (const auto& display : layout.displays) active.push_back(display.id);
  capture.display_id = recording::display_under_cursor(layout, desktop.pointer(), active);
  return push_capture_card(stack, desktop, std::move(capture));
}

// Builds the card's data from the project's record and touches no stack. It fails when the record
// cannot be read or the folder cannot be found, but not for want of a thumbnail.
common::Result<Capture> project_capture_card(const library::Library& library, std::string_view project_id,
                                             std::string path, settings::CaptureKind kind) {
  auto project = library::read_project_file(library, project_id);
  if (!project) return project.error();
  auto folder = library::project_dir_for_id(library, project_id);
  if (!folder) return folder.error();
  Capture capture;
  capture.id = new_capture_id();
  capture.kind = kind;
  capture.path = std::move(path);
  capture.project_id = std::string(project_id);
  capture.title = project->title;
  capture.width = project->width;
  capture.height = project->height;
  // A published file may differ in length from the project, so its own duration is used; a Studio
  // card, or a project not yet published, takes the project's.
  capture.duration_ms = kind != settings::CaptureKind::Studio && project->published ? project->published->duration_ms
                                                                                    : project->duration_ms;
  if (project->files.thumbnail) {
    // A thumbnail the record cannot name leaves the card without one, as a missing file does.
    const auto thumbnail = library::record_file_path(*folder, *project->files.thumbnail);
    std::error_code error;
    if (thumbnail && fs::is_regular_file(*thumbnail, error)) capture.thumbnail = library::path_text(*thumbnail);
  }
  capture.created_at = common::now_unix_ms();
  // A GIF card starts unfinished: prepare_capture_drag() refuses its file until
  // capture_gif_ready() clears the flag.
  capture.making_gif = kind == settings::CaptureKind::Gif;
  return capture;
}

common::Result<void> show_recording_card(CaptureStack& stack, StackDesktop& desktop, const library::Library& library,
                                         std::string_view project_id, std::string_view path, std::string_view kind) {
  auto checked = library::check_recording_path(library, path);
  if (!checked) return checked.error();
  // Any kind other than gif is treated as a video.
  const auto card_kind = kind == "gif" ? settings::CaptureKind::Gif : settings::CaptureKind::Video;
  auto capture = project_capture_card(library, project_id, library::path_text(*checked), card_kind);
  if (!capture) return capture.error();
  return push_capture_card(stack, desktop, *std::move(capture));
}

// Shows the project's own screen recording as a Studio card. The path comes from the project's
// record, not from the caller, yet it passes the same check_recording_path() as one given to
// show_recording_card().
common::Result<void> show_project_card(CaptureStack& stack, StackDesktop& desktop, const library::Library& library,
                                       std::string_view project_id) {
  auto project = library::read_project_file(library, project_id);
  if (!project) return project.error();
  if (!project->files.screen) return AppError::message(std::string(kRecordingHasNoVideo));
  auto folder = library::project_dir_for_id(library, project_id);
  if (!folder) return folder.error();
  auto named = library::record_file_path(*folder, *project->files.screen);
  if (!named) return named.error();
  auto checked = library::check_recording_path(library, library::path_text(*named));
  if (!checked) return checked.error();
  auto capture = project_capture_card(library, project_id, library::path_text(*checked), settings::CaptureKind::Studio);
  if (!capture) return capture.error();
  return push_capture_card(stack, desktop, *std::move(capture));
}

}  // namespace vantorix::screenshots
