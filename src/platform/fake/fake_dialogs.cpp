/*
 * Plays file panels from one queue of scripted answers shared by the three kinds of panel. Each
 * panel call records its options, then takes the front answer under the same lock, so the record
 * and the script advance together. An answer is not tied to a kind: whichever panel is asked for
 * next gets it.
 */
#include "platform/fake/fake_dialogs.h"

#include <utility>

namespace vantorix::platform::fake {

// Works on the state its caller has already locked. An empty script gives an answer holding no
// location, which means cancelled and is not an error.
common::Result<DialogAnswer> FakeDialogs::take_next(State& state) {
  if (state.script.empty()) return DialogAnswer();
  // Moved out before the pop, which destroys the queue's own element.
  Scripted next = std::move(state.script.front());
  state.script.pop_front();
  if (auto* failure = std::get_if<Failure>(&next)) return common::AppError::message(std::move(failure->reason));
  return DialogAnswer(std::get<ChosenLocation>(std::move(next)));
}

common::Result<DialogAnswer> FakeDialogs::choose_folder(const FolderDialogOptions& options) {
  auto state = state_.lock_ignoring_poison();
  state->folder_panels.push_back(options);
  return take_next(*state);
}

common::Result<DialogAnswer> FakeDialogs::choose_save_location(const SaveDialogOptions& options) {
  auto state = state_.lock_ignoring_poison();
  state->save_panels.push_back(options);
  return take_next(*state);
}

common::Result<DialogAnswer> FakeDialogs::choose_file(const OpenDialogOptions& options) {
  auto state = state_.lock_ignoring_poison();
  state->open_panels.push_back(options);
  return take_next(*state);
}

void FakeDialogs::choose_next(std::filesystem::path path) {
  // The empty reason is what makes is_local() true for this choice.
  state_.lock_ignoring_poison()->script.emplace_back(ChosenLocation{std::move(path), {}});
}

void FakeDialogs::choose_unusable_next(std::string reason) {
  // The path stays empty; the choice counts as unusable only through a non-empty reason.
  state_.lock_ignoring_poison()->script.emplace_back(ChosenLocation{{}, std::move(reason)});
}

void FakeDialogs::fail_next(std::string reason) {
  state_.lock_ignoring_poison()->script.emplace_back(Failure{std::move(reason)});
}

std::vector<FolderDialogOptions> FakeDialogs::folder_panels() const {
  return state_.lock_ignoring_poison()->folder_panels;
}

std::vector<SaveDialogOptions> FakeDialogs::save_panels() const { return state_.lock_ignoring_poison()->save_panels; }

std::vector<OpenDialogOptions> FakeDialogs::open_panels() const { return state_.lock_ignoring_poison()->open_panels; }

}  // namespace vantorix::platform::fake
