#include "context/asset_table.h"

#include <brotli/decode.h>

#include <memory>

namespace vantorix::context {

std::uint64_t AssetTable::hash(std::string_view path, std::uint64_t seed) {
  std::uint64_t h = 14695981039346656037ull ^ seed;
  for (unsigned char c : path) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

const AssetEntry* AssetTable::find(std::string_view path) const {
  if (slots_.empty()) return nullptr;
  const AssetEntry& slot = slots_[hash(path, seed_) & (slots_.size() - 1)];
  return !slot.path.empty() && slot.path == path ? &slot : nullptr;
}

std::optional<std::string> AssetTable::load(std::string_view path) const {
  const AssetEntry* entry = find(path);
  if (entry == nullptr) return std::nullopt;

  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  std::string out;
  std::size_t available_in = entry->compressed.size();
  const std::uint8_t* next_in = entry->compressed.data();
  // Interface files compress to about a quarter; start there and grow as needed.
  out.resize(available_in * 4 + 64);
  std::size_t written = 0;
  while (true) {
    std::size_t available_out = out.size() - written;
    auto* next_out = reinterpret_cast<std::uint8_t*>(out.data() + written);
    const auto status =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    written = out.size() - available_out;
    if (status == BROTLI_DECODER_RESULT_SUCCESS) break;
    if (status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      out.resize(out.size() * 2);
      continue;
    }
    // A stream the build step wrote cannot be broken; treat a broken one as absent.
    return std::nullopt;
  }
  out.resize(written);
  return out;
}

}  // namespace vantorix::context
