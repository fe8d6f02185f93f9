// Feeds arbitrary bytes to the readers of the stored settings: each must fail cleanly or read,
// and whatever it reads must write back, pretty and compact, to text that reads to the same record.
#include "settings/capture_prefs.h"
#include "settings/capture_prefs_commands.h"
#include "settings/keystroke_settings.h"
#include "settings/local_mcp_tokens.h"
#include "settings/shortcut_settings.h"
#include "settings/sop_cloud_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace json = vantorix::common::json;
namespace settings = vantorix::settings;

namespace {

template <class T>
void read_and_round_trip(std::string_view text) {
  auto record = json::from_text<T>(text);
  if (!record) return;
  for (json::Style style : {json::Style::Pretty, json::Style::Compact}) {
    auto again = json::from_text<T>(json::to_text(*record, style));
    if (!again || !(*again == *record)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  read_and_round_trip<settings::CapturePrefs>(text);
  read_and_round_trip<settings::CapturePrefsPatch>(text);
  read_and_round_trip<settings::KeystrokeSettings>(text);
  read_and_round_trip<settings::ShortcutSettings>(text);
  read_and_round_trip<settings::TokenFile>(text);
  read_and_round_trip<settings::SopCloudLink>(text);
  return 0;
}
