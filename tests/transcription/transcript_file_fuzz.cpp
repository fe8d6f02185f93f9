// Feeds arbitrary bytes to the transcript file's reader: it must fail cleanly or read, and a file
// it reads must write to a text that reads back to the same file.
#include "transcription/transcript_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace json = vantorix::common::json;
namespace transcription = vantorix::transcription;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto file = json::from_text<transcription::TranscriptFile>(text);
  if (!file) return 0;
  const std::string written = json::to_compact(*file);
  auto again = json::from_text<transcription::TranscriptFile>(written);
  if (!again || !(*again == *file)) std::abort();
  return 0;
}
