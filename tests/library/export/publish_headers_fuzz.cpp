// Feeds arbitrary bytes to the readers of the headers that come with published and saved files:
// each must answer or refuse without fault, and what it answers must keep its promises (audio
// ranges disjoint and increasing, cleaned names a document name without separators).
#include "library/export/audio_ranges.h"
#include "library/export/raw_body_request.h"
#include "library/export/rendered_video.h"
#include "library/export/save_export_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace library = vantorix::library;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)library::parse_unsigned_header(text);
  (void)library::parse_duration_header(text);
  (void)library::published_extension(library::media_type_of(text));

  if (auto ranges = library::parse_audio_ranges_header(text)) {
    double end = -1;
    for (const auto& range : *ranges) {
      if (!std::isfinite(range.start_ms) || range.start_ms < 0 || range.start_ms <= end) std::abort();
      if (range.end_ms - range.start_ms < 1) std::abort();
      end = range.end_ms;
    }
  }
  if (auto name = library::clean_export_file_name(text)) {
    if (name->empty() || name->front() == '.' || name->find_first_of("/\\") != std::string_view::npos) std::abort();
  }
  return 0;
}
