/*
 * Checks that plan_asset_layout finds a seed under which no two paths share a slot, and that the
 * hash mixes the seed into its low bits.
 */
#include "context/asset_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantorix::context {
namespace {

void expect_perfect(const std::vector<std::string>& paths) {
  const AssetLayout layout = plan_asset_layout(paths);
  ASSERT_EQ(layout.slot_of.size(), layout.slot_count);
  EXPECT_GE(layout.slot_count, paths.size() * 2);
  std::set<int> placed;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The mask stands for a modulo only when slot_count is a power of two; with 8 slots it is 7
    // and keeps three bits.
    const std::size_t slot = AssetTable::hash(paths[i], layout.seed) & (layout.slot_count - 1);
    EXPECT_EQ(layout.slot_of[slot], static_cast<int>(i)) << paths[i];
    placed.insert(layout.slot_of[slot]);
  }
  EXPECT_EQ(placed.size(), paths.size());
}

TEST(AssetLayout, PlacesEveryPathInItsOwnSlot) {
  // The shape of a real interface build, which once found no seed at all.
  expect_perfect({"/assets/index-Y9gO-eyD.js", "/assets/window_client-DWGnIvgM.js", "/assets/window_client.js",
                  "/index.html"});
  expect_perfect({});
  expect_perfect({"/index.html"});
  std::vector<std::string> many;
  for (int i = 0; i < 500; ++i) many.push_back("/assets/chunk-" + std::to_string(i) + ".js");
  expect_perfect(many);
}

TEST(AssetLayout, TheSeedChangesTheLowBits) {
  std::set<std::uint64_t> slots;
  for (std::uint64_t seed = 0; seed < 64; ++seed) slots.insert(AssetTable::hash("/index.html", seed) & 7);
  // With three bits there are 8 possible slots, and the 64 seeds must reach all of them.
  EXPECT_EQ(slots.size(), 8u);
}

}  // namespace
}  // namespace vantorix::context
