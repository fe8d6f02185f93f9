/*
 * Pins down how StateRegistry keeps objects by type: the first one of a type stays, lookups give a
 * pointer to the stored object, and destruction runs against the order of registration. Counter
 * and OwnLocks stand for the two kinds of lookup, with and without a guard, while First and Second
 * report their destruction to a shared log.
 */
#include "app/startup/state_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace vantorix::app {
namespace {

// Writes its name into the shared log when destroyed (a moved-from one writes nothing).
struct Flushes {
  // Shared with the test, so the log is still there to read after the registry and its objects are
  // gone.
  std::shared_ptr<std::vector<std::string>> log;
  std::string name;
  Flushes(std::shared_ptr<std::vector<std::string>> l, std::string n) : log(std::move(l)), name(std::move(n)) {}
  // Moving a shared_ptr leaves the source null, and the destructor relies on that to stay silent
  // for moved-from objects.
  Flushes(Flushes&& other) noexcept = default;
  Flushes& operator=(Flushes&&) noexcept = default;
  Flushes(const Flushes&) = delete;
  Flushes& operator=(const Flushes&) = delete;
  ~Flushes() {
    if (log) log->push_back(name);
  }
};
// A type of its own, as is Second, because the registry would refuse a second object of the same
// type.
struct First : Flushes {
  using Flushes::Flushes;
};
struct Second : Flushes {
  using Flushes::Flushes;
};

struct Counter {
  int value = 0;
};
struct OwnLocks {
  using synchronisation = common::SynchronisesItself;
  int value = 0;
};

TEST(StateRegistry, KeepsTheFirstObjectOfATypeAndListsTypesInRegistrationOrder) {
  StateRegistry states;
  EXPECT_EQ(states.find<Counter>(), nullptr);
  EXPECT_TRUE(states.manage(OwnLocks{7}));
  EXPECT_TRUE(states.manage(Counter{1}));
  // The refusal is reported by the return value, and the stored 1 is not overwritten by the 2.
  EXPECT_FALSE(states.manage(Counter{2}));
  EXPECT_EQ(states.find<Counter>()->lock()->value, 1);
  EXPECT_EQ(states.registered_types(),
            (std::vector<std::type_index>{std::type_index(typeid(OwnLocks)), std::type_index(typeid(Counter))}));
}

TEST(StateRegistry, GivesASelfSynchronisingObjectWithoutAGuard) {
  // Checked at compile time: a type that names SynchronisesItself is handed out directly, any
  // other comes wrapped in Guarded and is reached through lock().
  static_assert(std::is_same_v<decltype(std::declval<StateRegistry&>().find<OwnLocks>()), OwnLocks*>);
  static_assert(std::is_same_v<decltype(std::declval<StateRegistry&>().find<Counter>()), common::Guarded<Counter>*>);
  StateRegistry states;
  states.manage(OwnLocks{7});
  OwnLocks* found = states.find<OwnLocks>();
  ASSERT_NE(found, nullptr);
  found->value = 8;
  EXPECT_EQ(states.find<OwnLocks>()->value, 8) << "the same object every time";
}

TEST(StateRegistry, DestroysObjectsInReverseRegistrationOrder) {
  auto log = std::make_shared<std::vector<std::string>>();
  {
    StateRegistry states;
    states.manage(First(log, "first"));
    states.manage(Second(log, "second"));
    // The temporaries passed to manage are already destroyed here; an entry in the log would mean
    // a live object had been lost.
    EXPECT_TRUE(log->empty());
  }
  EXPECT_EQ(*log, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace vantorix::app
