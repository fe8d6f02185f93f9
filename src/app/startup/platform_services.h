#pragma once

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/global_shortcuts.h"
#include "platform/input_monitoring.h"
#include "platform/key_events.h"
#include "platform/media_files.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "platform/trash.h"
#include "platform/tray.h"

#include <memory>

namespace vantorix::app {

// The platform services of one run, chosen once: the Linux layers in run(), fakes in tests. The
// state objects built at start-up share them; each service is thread-safe itself.
struct PlatformServices {
  std::shared_ptr<platform::Trash> trash;
  std::shared_ptr<platform::ScreenCapture> screen_capture;
  std::shared_ptr<platform::Pointer> pointer;
  std::shared_ptr<platform::InputMonitoring> input_monitoring;
  std::shared_ptr<platform::Dialogs> dialogs;
  std::shared_ptr<platform::GlobalShortcuts> global_shortcuts;
  std::shared_ptr<platform::Tray> tray;  // main thread only
  std::shared_ptr<platform::MediaFiles> media_files;
  std::shared_ptr<platform::KeyEvents> key_events;
  std::shared_ptr<platform::Clipboard> clipboard;  // the host's
};

// What the host gives of the desktop.
struct HostServices {
  std::shared_ptr<platform::Dialogs> dialogs;
  std::shared_ptr<platform::GlobalShortcuts> global_shortcuts;
  std::shared_ptr<platform::Tray> tray;
  std::shared_ptr<platform::Clipboard> clipboard;
};

// The Linux layers, with the host's own.
PlatformServices linux_platform_services(HostServices host);

}  // namespace vantorix::app
