#pragma once

#include "common/guarded.h"
#include "platform/dialogs.h"

#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace vantorix::platform::fake {

// Panels answered from a script, in order: each call takes the next scripted answer, and with
// none left the user cancels. Records every panel it was asked to show.
// Thread-safe.
class FakeDialogs final : public Dialogs {
 public:
  common::Result<DialogAnswer> choose_folder(const FolderDialogOptions& options) override;
  common::Result<DialogAnswer> choose_save_location(const SaveDialogOptions& options) override;
  common::Result<DialogAnswer> choose_file(const OpenDialogOptions& options) override;

  // Script: the next panel's user picks this absolute path.
  void choose_next(std::filesystem::path path);
  // Script: the next panel's user picks a place that is no local file.
  void choose_unusable_next(std::string reason);
  // Script: the next panel goes away without an answer, with this reason.
  void fail_next(std::string reason);

  // Observe: the panels shown, in order, failed ones included.
  std::vector<FolderDialogOptions> folder_panels() const;
  std::vector<SaveDialogOptions> save_panels() const;
  std::vector<OpenDialogOptions> open_panels() const;

 private:
  struct Failure {
    std::string reason;
  };
  using Scripted = std::variant<ChosenLocation, Failure>;

  struct State {
    std::deque<Scripted> script;
    std::vector<FolderDialogOptions> folder_panels;
    std::vector<SaveDialogOptions> save_panels;
    std::vector<OpenDialogOptions> open_panels;
  };

  static common::Result<DialogAnswer> take_next(State& state);

  // mutable: the observers lock it too.
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
