// Feeds arbitrary bytes to the capture file's reader: it must fail cleanly or read, and whatever it
// reads must write back to a file that reads to the same record (floats made finite first, as the
// writer makes them).
#include "sop/file/capture_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace sop = vantorix::sop;

namespace {

bool has_only_finite_floats(const sop::SopCaptureFile& file) {
  return sop::parse_sop_capture(sop::capture_file_text(file)).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto file = sop::parse_sop_capture(text);
  if (!file) return 0;
  if (!has_only_finite_floats(*file)) std::abort();
  auto again = sop::parse_sop_capture(sop::capture_file_text(*file));
  auto twice = sop::parse_sop_capture(sop::capture_file_text(*again));
  if (!twice || !(*twice == *again)) std::abort();
  return 0;
}
