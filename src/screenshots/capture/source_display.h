#pragma once

#include "settings/capture_source.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace vantorix::screenshots {

// The display of a display or an area source, which a capture's card names; none for a window.
inline std::optional<std::uint32_t> source_display_id(const settings::CaptureSource& source) {
  if (const auto* display = std::get_if<settings::DisplayTarget>(&source.target)) return display->display_id;
  if (const auto* area = std::get_if<settings::AreaSelection>(&source.target)) return area->display_id;
  return std::nullopt;
}

}  // namespace vantorix::screenshots
