/*
 * Binds the commands that show, hide and size the recorder bar, the countdown and the
 * teleprompter. The wrappers hold no state: each adapts its arguments and calls the window code
 * with the application. All of the rows run in place.
 */
#include "app/commands/recorder_window_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/windows/countdown_window.h"
#include "app/windows/recorder_window.h"
#include "app/windows/teleprompter_window.h"
#include "recording/recorder_bar_geometry.h"
#include "settings/capture_source.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

// The mode is passed as a view of this call's own string, so it is valid only until the call
// returns. No mode stays no mode.
common::Result<void> show_recorder(Application& app, std::optional<std::string> mode) {
  return open_recorder_bar(app, mode ? std::optional<std::string_view>(*mode) : std::nullopt);
}

// Picks one of two fixed sizes, so unlike set_recorder_size it has no input to check: true gives
// kBarCompactSize, false gives kBarFullSize.
common::Result<void> set_recorder_compact(Application& app, bool compact) {
  const recording::WindowSize size = compact ? recording::kBarCompactSize : recording::kBarFullSize;
  return resize_recorder_bar(app, size.width, size.height);
}

// A refused size returns its error and leaves the bar untouched. The window gets the size that the
// check returned, not the raw arguments.
common::Result<void> set_recorder_size(Application& app, double width, double height) {
  auto size = recording::checked_bar_size(width, height);
  if (!size) return size.error();
  return resize_recorder_bar(app, size->width, size->height);
}

// The suffix keeps this wrapper's name apart from show_countdown, which it calls unqualified. The
// teleprompter wrappers are named the same way.
common::Result<void> show_countdown_command(Application& app, std::optional<settings::CaptureSource> source,
                                            std::uint32_t seconds) {
  return show_countdown(app, source, seconds);
}

void hide_countdown(Application& app) { close_countdown_window(app); }

common::Result<void> show_teleprompter_command(Application& app, bool focus) { return show_teleprompter(app, focus); }

void hide_teleprompter_command(Application& app) { hide_teleprompter(app); }

}  // namespace

std::vector<CommandSpec> recorder_window_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("show_recorder", &show_recorder, application, optional_arg<std::string>("mode")));
  rows.push_back(in_place("set_recorder_compact", &set_recorder_compact, application, arg<bool>("compact")));
  rows.push_back(
      in_place("set_recorder_size", &set_recorder_size, application, arg<double>("width"), arg<double>("height")));
  // The interface uses the name without the suffix. The source may be left out, the seconds may
  // not.
  rows.push_back(in_place("show_countdown", &show_countdown_command, application,
                          optional_arg<settings::CaptureSource>("source"), arg<std::uint32_t>("seconds")));
  rows.push_back(in_place("hide_countdown", &hide_countdown, application));
  rows.push_back(in_place("show_teleprompter", &show_teleprompter_command, application, arg<bool>("focus")));
  rows.push_back(in_place("hide_teleprompter", &hide_teleprompter_command, application));
  return rows;
}

}  // namespace vantorix::app::commands
