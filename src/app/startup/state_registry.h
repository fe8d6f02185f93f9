#pragma once

#include "common/guarded.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantorix::app {

// How the registry holds an object of type T: behind a guard of its own, or, for a type that
// synchronises itself (common::SelfSynchronised: the library, the export state), as it is, since
// an outer lock would make one caller's file work hold up another's pure read.
template <class T>
using Managed = std::conditional_t<common::SelfSynchronised<T>, T, common::Guarded<T>>;

// The managed state objects of the application, one per type. Objects are registered once at
// start-up and never removed, so a found object stays valid as long as the registry lives (the
// application keeps it for the whole run). The registry destroys them in the reverse order of
// their registration, so an object that flushes pending writes as it goes (the capture
// preferences) still finds the objects registered before it.
// Thread-safe: the registry's own mutex is held only to find or insert an entry, never while an
// object's guard is locked.
class StateRegistry {
 public:
  StateRegistry() = default;
  StateRegistry(const StateRegistry&) = delete;
  StateRegistry& operator=(const StateRegistry&) = delete;
  ~StateRegistry() {
    while (!entries_.empty()) entries_.pop_back();
  }

  // Registers the object of type T. Returns false and drops `value` when T is already registered:
  // the first registration wins.
  template <class T>
  bool manage(T value) {
    auto entry = std::make_unique<Holder<T>>(std::move(value));
    std::lock_guard lock(mutex_);
    const std::type_index type(typeid(T));
    if (index_.contains(type)) return false;
    index_.emplace(type, entries_.size());
    entries_.push_back(std::move(entry));
    return true;
  }

  // The object of type T (its guard, or itself when it synchronises itself), or nullptr when T is
  // not registered.
  template <class T>
  Managed<T>* find() {
    std::lock_guard lock(mutex_);
    auto it = index_.find(std::type_index(typeid(T)));
    if (it == index_.end()) return nullptr;
    return &static_cast<Holder<T>&>(*entries_[it->second]).object;
  }

  // The registered types, in the order of their registration.
  std::vector<std::type_index> registered_types() const {
    std::lock_guard lock(mutex_);
    std::vector<std::type_index> types;
    types.reserve(entries_.size());
    for (const auto& entry : entries_) types.push_back(entry->type());
    return types;
  }

 private:
  struct Entry {
    virtual ~Entry() = default;
    virtual std::type_index type() const = 0;
  };
  template <class T>
  struct Holder final : Entry {
    explicit Holder(T value) : object(std::move(value)) {}
    std::type_index type() const override { return std::type_index(typeid(T)); }
    Managed<T> object;
  };

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in registration order
  std::unordered_map<std::type_index, std::size_t> index_;
};

}  // namespace vantorix::app
