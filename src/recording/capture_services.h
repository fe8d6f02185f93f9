#pragma once

#include "common/guarded.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/key_events.h"
#include "platform/media_files.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "platform/synthetic_input.h"

#include <memory>

namespace vantorix::recording {

// The platform services the recording commands use, chosen by the application at start-up.
// Never changed afterwards, and every service is thread-safe itself, so the state registry
// holds it without a guard. A running recording keeps what it uses alive.
struct CaptureServices {
  using synchronisation = common::SynchronisesItself;

  std::shared_ptr<platform::ScreenCapture> capture;
  std::shared_ptr<platform::Pointer> pointer;
  std::shared_ptr<platform::KeyEvents> keys{};    // none: recordings log no keys
  std::shared_ptr<platform::MediaFiles> media{};  // cuts quick recordings
  std::shared_ptr<platform::Clipboard> clipboard{};
  std::shared_ptr<platform::Dialogs> dialogs{};
  std::shared_ptr<platform::SyntheticInput> input{};  // the scrolling capture's own scrolling
};

}  // namespace vantorix::recording
