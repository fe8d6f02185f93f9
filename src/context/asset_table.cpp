#include "context/asset_table.h"

#include <brotli/decode.h>

#include <memory>
#include <utility>

namespace vantorix::context {

std::uint64_t AssetTable::hash(std::string_view path, std::uint64_t seed) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : path) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // FNV's low bits depend only on the low bits of its start, and the table keeps only low bits:
  // mix the seed in with a full avalanche so that every seed gives a different layout.
  h ^= seed * 0x9E3779B97F4A7C15ull;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

AssetLayout plan_asset_layout(std::span<const std::string> paths) {
  AssetLayout layout;
  layout.slot_count = 1;
  while (layout.slot_count < paths.size() * 2) layout.slot_count *= 2;
  // A few thousand seeds find a layout at a load of one half; a larger table ends any bad run.
  constexpr std::uint64_t kSeedsPerSize = 4096;
  while (true) {
    for (std::uint64_t seed = 0; seed < kSeedsPerSize; ++seed) {
      std::vector<int> slot_of(layout.slot_count, -1);
      bool distinct = true;
      for (std::size_t i = 0; i < paths.size() && distinct; ++i) {
        int& slot = slot_of[AssetTable::hash(paths[i], seed) & (layout.slot_count - 1)];
        distinct = slot < 0;
        slot = static_cast<int>(i);
      }
      if (distinct) {
        layout.seed = seed;
        layout.slot_of = std::move(slot_of);
        return layout;
      }
    }
    layout.slot_count *= 2;
  }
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
