/*
 * Follows one list of waiting entries through its life: enter adds an entry with a callback,
 * drop_oldest and keep_at_most run the callbacks of the oldest ones, and leave tells whether the
 * entry got out before being dropped.
 */
#include "common/waiting_heads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::common {
namespace {

TEST(WaitingHeads, PushesOutTheOldestFirstAndOnlyThoseStillWaiting) {
  auto heads = std::make_shared<WaitingHeads>();
  std::vector<std::string> dropped;
  auto first = heads->enter([&] { dropped.push_back("first"); });
  auto second = heads->enter([&] { dropped.push_back("second"); });
  auto third = heads->enter([&] { dropped.push_back("third"); });
  EXPECT_TRUE(second.leave()) << "its head came whole: it is no longer among those waiting";
  EXPECT_EQ(heads->size(), 2u);

  EXPECT_TRUE(heads->drop_oldest());
  EXPECT_FALSE(first.leave()) << "pushed out: its connection must close, whatever it received";
  EXPECT_TRUE(heads->drop_oldest());
  // second left by itself, so after first and third nothing remains to drop.
  EXPECT_FALSE(heads->drop_oldest());
  EXPECT_EQ(dropped, (std::vector<std::string>{"first", "third"}));

  auto older = heads->enter([&] { dropped.push_back("older"); });
  auto newer = heads->enter([&] { dropped.push_back("newer"); });
  heads->keep_at_most(1);
  EXPECT_EQ(dropped.back(), "older");
  EXPECT_TRUE(newer.leave());

  // An entry that goes away leaves; one that outlives its list leaves nothing behind.
  {
    auto gone = heads->enter([&] { dropped.push_back("gone"); });
  }
  auto outliving = heads->enter([&] { dropped.push_back("outliving"); });
  EXPECT_EQ(heads->size(), 1u);
  // From here on the entry must cope without its list: leave still succeeds and its callback is
  // not run.
  heads.reset();
  EXPECT_TRUE(outliving.leave());
  // The three are first, third and older.
  EXPECT_EQ(dropped.size(), 3u);
}

}  // namespace
}  // namespace vantorix::common
