#include "app/startup/platform_services.h"

#include "platform/linux/ffmpeg_media_files.h"
#include "platform/linux/gio_trash.h"
#include "platform/linux/x11_input_monitoring.h"
#include "platform/linux/x11_key_events.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"

#include <utility>

namespace vantorix::app {

PlatformServices linux_platform_services(HostServices host) {
  return PlatformServices{std::make_shared<platform::linux::GioTrash>(),
                          std::make_shared<platform::linux::X11ScreenCapture>(),
                          std::make_shared<platform::linux::X11Pointer>(),
                          std::make_shared<platform::linux::X11InputMonitoring>(),
                          std::move(host.dialogs),
                          std::move(host.global_shortcuts),
                          std::move(host.tray),
                          std::make_shared<platform::linux::FfmpegMediaFiles>(),
                          std::make_shared<platform::linux::X11KeyEvents>(),
                          std::move(host.clipboard)};
}

}  // namespace vantorix::app
