#pragma once

#include "common/result.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>

// The layout of a whisper.cpp model file, read before the library is given it. The library
// trusts its input: a negative or oversized dimension, a tensor of more than four dimensions, a
// vocabulary without the tokens its decoder looks up, or weights of a kind its convolution does
// not run end the process inside it instead of failing. The check walks the whole file (header,
// mel filters, vocabulary, every tensor's header and the size of its data) and accepts only what
// the published models hold.
namespace vantorix::transcription {

// The storage of one tensor element type: elements per block and bytes per block.
struct TensorTypeSize {
  std::int64_t block_elements = 0;
  std::int64_t block_bytes = 0;
};

// The storage of the element type with that number; none for a number the library does not know
// or no longer reads.
using TensorTypeSizes = std::function<std::optional<TensorTypeSize>(std::int32_t type)>;

// Reads `file` from its current position to its end; fails with the reason the file is refused.
common::Result<void> check_whisper_model_file(std::istream& file, const TensorTypeSizes& type_sizes);

}  // namespace vantorix::transcription
