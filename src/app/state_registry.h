#pragma once

#include "common/guarded.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace vantorix::app {

// The managed state objects of the application, one per type, each behind its own guard.
// Objects are registered once at start-up and never removed, so a found guard stays valid as long
// as the registry lives (the application keeps it for the whole run).
// Thread-safe: the registry's own mutex is held only to find or insert an entry, never while an
// object's guard is locked.
class StateRegistry {
 public:
  // Registers the object of type T. Returns false and drops `value` when T is already registered:
  // the first registration wins.
  template <class T>
  bool manage(T value) {
    auto entry = std::make_unique<Holder<T>>(std::move(value));
    std::lock_guard lock(mutex_);
    return entries_.try_emplace(std::type_index(typeid(T)), std::move(entry)).second;
  }

  // The guard of the object of type T, or nullptr when T is not registered.
  template <class T>
  common::Guarded<T>* find() {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(std::type_index(typeid(T)));
    if (it == entries_.end()) return nullptr;
    return &static_cast<Holder<T>&>(*it->second).guarded;
  }

 private:
  struct Entry {
    virtual ~Entry() = default;
  };
  template <class T>
  struct Holder final : Entry {
    explicit Holder(T value) : guarded(std::move(value)) {}
    common::Guarded<T> guarded;
  };

  std::mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<Entry>> entries_;
};

}  // namespace vantorix::app
