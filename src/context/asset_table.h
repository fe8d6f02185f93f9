#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::context {

// One embedded file of the interface: its path within the application's origin ("/index.html")
// and the complete brotli stream of its bytes.
struct AssetEntry {
  std::string_view path;
  std::span<const std::uint8_t> compressed;
};

// The interface's files, compiled into the executable and looked up by exact path. The slots form
// a perfect hash: `slots` has a power-of-two size, each entry sits at hash(path, seed) & (size − 1),
// and empty slots have an empty path. The build step that writes the table chooses the seed.
// Thread-safe: read-only.
class AssetTable {
 public:
  AssetTable(std::span<const AssetEntry> slots, std::uint64_t seed) : slots_(slots), seed_(seed) {}

  // The file's bytes, decompressed into a new buffer on every call (nothing is cached), or none
  // when the table holds no such path. Exact, case-sensitive match of the whole path.
  std::optional<std::string> load(std::string_view path) const;
  bool contains(std::string_view path) const { return find(path) != nullptr; }

  // The hash shared with the build step: FNV-1a over the bytes, then the seed mixed in.
  static std::uint64_t hash(std::string_view path, std::uint64_t seed);

 private:
  const AssetEntry* find(std::string_view path) const;

  std::span<const AssetEntry> slots_;
  std::uint64_t seed_;
};

// How the build step lays out a table: `slot_count` slots (a power of two, at least twice the
// paths), the seed, and for each slot the index of its path or -1. Always finds a layout.
struct AssetLayout {
  std::size_t slot_count = 0;
  std::uint64_t seed = 0;
  std::vector<int> slot_of;
};
AssetLayout plan_asset_layout(std::span<const std::string> paths);

// The table of this executable's interface (empty when it was built without one).
AssetTable embedded_asset_table();

}  // namespace vantorix::context
