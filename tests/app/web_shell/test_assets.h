/*
 * Builds a small in-memory asset table for tests from a map of paths to plain contents. The
 * constructor compresses each file, searches for a hash seed without collisions and fills the
 * slots; table() then hands out a table over them. The slots point into files_, so the TestAssets
 * object must outlive the tables taken from it.
 */
#pragma once

#include "context/asset_table.h"

#include <brotli/encode.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantorix::test_support {

// An asset table built the way the build step builds one: brotli streams in a perfect hash.
class TestAssets {
 public:
  explicit TestAssets(std::map<std::string, std::string> files) {
    for (auto& [path, content] : files) {
      std::string out(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
      std::size_t size = out.size();
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, content.size(),
                            reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                            reinterpret_cast<std::uint8_t*>(out.data()));
      out.resize(size);
      files_.emplace_back(path, std::move(out));
    }
    // A power of two, so that slots - 1 works as a bit mask: three files give 8 slots, none gives
    // 1.
    std::size_t slots = 1;
    while (slots < files_.size() * 2) slots *= 2;
    // Tries seeds from 0 upwards until no two paths share a slot.
    for (;; ++seed_) {
      std::set<std::uint64_t> used;
      bool distinct = true;
      for (const auto& f : files_) distinct = distinct && used.insert(context::AssetTable::hash(f.first, seed_) & (slots - 1)).second;
      if (distinct) break;
    }
    slots_.resize(slots);
    // Runs after files_ is complete, because growing the vector could move the strings these
    // pointers refer to.
    for (const auto& f : files_) {
      slots_[context::AssetTable::hash(f.first, seed_) & (slots - 1)] = {
          f.first, {reinterpret_cast<const std::uint8_t*>(f.second.data()), f.second.size()}};
    }
  }

  context::AssetTable table() const { return context::AssetTable(slots_, seed_); }

 private:
  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<context::AssetEntry> slots_;
  std::uint64_t seed_ = 0;
};

}  // namespace vantorix::test_support
