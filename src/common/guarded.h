#pragma once

#include <atomic>
#include <cassert>
#include <concepts>
#include <exception>
#include <mutex>
#include <utility>

namespace vantorix::common {

// An object behind its own mutex: the only way to its value is a lock. When an exception leaves
// a critical section, the value may be half changed, so the guard becomes poisoned; each owner
// then applies its own rule: refuse with a sentence, or recover the value (and clear_poison()
// once it is sound again).
//
//   auto settings = capture_settings.lock();
//   if (settings.is_poisoned()) return AppError::message(kSettingsUnavailable);
//   settings->delay_ms = delay_ms;
//
// Hold a lock only for a copy or a small update, never across I/O, a callback or a post, and
// never two at once.
// Thread-safe: every member may be called from any thread.
template <class T>
class Guarded {
 public:
  // Holds the mutex while alive and gives the value. Leaving its scope by an exception poisons the
  // guard; an exception thrown and caught inside the scope does not.
  class [[nodiscard]] Lock {
   public:
    explicit Lock(Guarded& guarded)
        : guarded_(guarded), lock_(guarded.mutex_), exceptions_at_start_(std::uncaught_exceptions()) {}
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    // Compared with the count at the start, not with zero, so a lock taken inside a destructor
    // that runs during unwinding poisons only if a new exception leaves it.
    ~Lock() {
      if (std::uncaught_exceptions() > exceptions_at_start_) guarded_.poisoned_ = true;
    }

    T& operator*() const { return guarded_.value_; }
    T* operator->() const { return &guarded_.value_; }

   private:
    Guarded& guarded_;  // outlives the lock: a lock lives within the caller's use of the guard
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_start_;
  };

  // A lock that also says whether an earlier holder left by an exception. The value is reached
  // through * and -> only when it is sound; recover() reaches it either way.
  class [[nodiscard]] LockResult {
   public:
    explicit LockResult(Guarded& guarded) : lock_(guarded), is_poisoned_(guarded.poisoned_) {}

    bool is_poisoned() const { return is_poisoned_; }

    T& operator*() const {
      assert(!is_poisoned_ && "check is_poisoned() first, or call recover()");
      return *lock_;
    }
    T* operator->() const { return &**this; }
    // The value as the earlier holder left it, for a rule that repairs or resets it.
    T& recover() const { return *lock_; }

   private:
    Lock lock_;
    bool is_poisoned_;
  };

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Blocks until the mutex is free.
  LockResult lock() { return LockResult(*this); }
  // Blocks until the mutex is free, for a rule that uses the value whatever state it is in.
  Lock lock_ignoring_poison() { return Lock(*this); }

  bool is_poisoned() const { return poisoned_; }
  // Declares the value sound again; may be called while holding the lock.
  void clear_poison() { poisoned_ = false; }

 private:
  std::mutex mutex_;
  // Atomic so that clear_poison() and is_poisoned() need not take the mutex; set under it.
  std::atomic<bool> poisoned_ = false;
  T value_{};
};

// A type whose objects do their own locking (the project library, whose lock guards file work)
// declares `using synchronisation = common::SynchronisesItself;`. An owner that keeps such an object
// behind a Guarded (the state registry) then hands out the object itself and never locks the guard
// for a caller, so one caller's file work never makes another's pure read wait.
struct SynchronisesItself {};

template <class T>
concept SelfSynchronised = std::same_as<typename T::synchronisation, SynchronisesItself>;

}  // namespace vantorix::common
