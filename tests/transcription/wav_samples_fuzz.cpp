// Feeds arbitrary bytes to the WAV reader: it must fail with one of its two sentences or give
// samples, never read outside the bytes (the sanitizers watch), and never give more samples
// than the file holds floats.
#include "transcription/wav_samples.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace transcription = vantorix::transcription;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  auto samples = transcription::decode_wav_samples(bytes);
  if (!samples) {
    const auto text = samples.error().display();
    if (text != "The decoded audio is not a valid WAV file" && text != "The decoded audio is not 32-bit float")
      std::abort();
    return 0;
  }
  if (samples->size() > size / 4) std::abort();
  return 0;
}
