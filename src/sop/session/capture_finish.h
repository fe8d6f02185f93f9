#pragma once

#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::sop {

class SopCapture;

inline constexpr std::string_view kOpenSopEvent = "open-sop";

// Finishes the running capture: its threads drain, `capture.json` is written "done", the
// controls close, the timing line goes to standard error and the draft opens in the main window
// ("open-sop"). Answers the draft's id; none when no capture ran (the controls are tidied away),
// another finish or discard took it first, or it recorded no events (its folder goes to the
// Trash). A final write that fails answers its File error and leaves the last checkpoint.
// Blocks while the threads drain: never on the main thread.
common::Result<std::optional<std::string>> open_captured_sop(SopCapture& capture);

// Stops the running capture the same way and moves its draft folder to the Trash (deleted when
// that fails); then closes the controls and resets the state. Blocks like the finish.
void discard_sop_capture(SopCapture& capture);
// The command's form of the discard: answers null.
common::Result<void> discard_sop_capture_command(SopCapture& capture);

// At start-up, before any capture can begin: every draft left "capturing" by a run that ended
// during its capture is marked "done", everything else in it as it was. Drafts that do not read
// are left alone.
void recover_interrupted_sop_captures(const std::filesystem::path& sops_folder);

}  // namespace vantorix::sop
