#pragma once

#include "recording/pickers/picker_address.h"
#include "settings/area_selection.h"
#include "settings/capture_prefs.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vantorix::recording {

// What the pickers may start from: the area handed in, or, when the caller asks for the
// remembered one, the last text area or the area last chosen on the display under the pointer
// (else on the display of the last choice), as long as that display is active.
struct InitialAreaSources {
  std::optional<settings::AreaSelection> current{};
  std::optional<std::string_view> purpose{};
  bool is_remembered = false;
  const settings::CapturePrefs* prefs = nullptr;  // none: no store; the caller keeps it alive
  std::span<const std::uint32_t> active_ids{};
  std::optional<std::uint32_t> display_under_cursor{};
};

std::optional<InitialArea> choose_initial_area(const InitialAreaSources& sources);

}  // namespace vantorix::recording
