/*
 * Fills in the settings that floating capture windows share. It opens nothing, so a caller can
 * still change fields before handing the result to the windows.
 */
#include "app/windows/floating_window.h"

#include <string>

namespace vantorix::app {

context::WindowConfig floating_window(std::string_view label, std::string_view fragment, std::string_view title,
                                      double x, double y, double width, double height) {
  context::WindowConfig config;
  config.label = std::string(label);
  config.fragment = std::string(fragment);
  config.title = std::string(title);
  config.width = width;
  config.height = height;
  config.x = x;
  config.y = y;
  config.visible = true;
  config.resizable = false;
  config.decorations = false;
  config.transparent = true;
  config.shadow = false;
  config.always_on_top = true;
  config.visible_on_all_workspaces = true;
  // Callers that must leave the focus alone, such as the capture stack and the countdown, set this
  // to false afterwards.
  config.focus = true;
  return config;
}

}  // namespace vantorix::app
