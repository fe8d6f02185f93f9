#pragma once

#include "common/result.h"

#include <span>
#include <vector>

namespace vantorix::transcription {

// The samples of a 32-bit float WAV file (IEEE float or extensible format), channels averaged
// into one; a data chunk that runs past the end of the file gives what the file holds. Every
// offset is checked against the file before it is read, so a crafted chunk size cannot reach
// outside it. Fails with "The decoded audio is not a valid WAV file" or "The decoded audio is
// not 32-bit float". Thread-safe: pure.
common::Result<std::vector<float>> decode_wav_samples(std::span<const std::byte> file);

// Little-endian 32-bit floats; 1 to 3 trailing bytes are ignored. Thread-safe: pure.
std::vector<float> little_endian_floats(std::span<const std::byte> bytes);

}  // namespace vantorix::transcription
