/*
 * Looks a privacy pane up by name in a fixed table, comparing byte for byte, so "Camera" with a
 * capital or an empty name matches no entry and gives none.
 */
#include "platform/system_settings.h"

#include <array>
#include <utility>

namespace vantorix::platform {

std::optional<PrivacyPane> parse_privacy_pane(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, PrivacyPane>, 5> kPanes{{
      {"input", PrivacyPane::Input},
      {"screen", PrivacyPane::Screen},
      {"camera", PrivacyPane::Camera},
      {"microphone", PrivacyPane::Microphone},
      {"accessibility", PrivacyPane::Accessibility},
  }};
  for (const auto& [text, pane] : kPanes) {
    if (text == name) return pane;
  }
  return std::nullopt;
}

}  // namespace vantorix::platform
