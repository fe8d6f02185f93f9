#include "app/desktop/software_painting.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace vantorix::app::desktop {

namespace {

namespace fs = std::filesystem;

// WebKitGTK's switch: tiles and canvases painted by Skia on the processor.
constexpr const char* kCpuRenderingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
constexpr std::string_view kRenderNodePrefix = "renderD";

}  // namespace

bool has_render_node(const fs::path& devices) {
  std::error_code error;
  // An unreadable or missing folder has no node this process could open either.
  for (fs::directory_iterator entry(devices, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().filename().string().starts_with(kRenderNodePrefix)) return true;
  }
  return false;
}

void paint_on_processor_without_graphics_device(const fs::path& devices) {
  if (std::getenv(kCpuRenderingVariable) != nullptr || has_render_node(devices)) return;
  ::setenv(kCpuRenderingVariable, "1", 0);
}

}  // namespace vantorix::app::desktop
