#pragma once

#include <filesystem>

namespace vantorix::app::desktop {

// Where no graphics device is there to draw with (no DRM render node: a virtual display, a
// machine without a GPU driver), the web engine emulates one in software, and every new kind of
// drawing on a page first compiles a shader through LLVM: opening the editor spent about a second
// on that before its first frame. Painting pages on the processor skips the emulation. Puts the
// engine's switch for it into the environment before the first view starts, unless the user set
// it. `devices` is where the render nodes are (/dev/dri). Main thread, before any web view exists.
void paint_on_processor_without_graphics_device(const std::filesystem::path& devices = "/dev/dri");

// Whether `devices` holds a DRM render node (renderD…).
bool has_render_node(const std::filesystem::path& devices);

}  // namespace vantorix::app::desktop
