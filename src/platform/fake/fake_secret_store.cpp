/*
 * Keeps secrets in a map keyed by service and account, with one mutex held for the whole of each
 * call. Values go in through store, which obeys the scripted status, or through plant, which
 * ignores it. They come out through load, which filters them, or through raw, which doesn't.
 */
#include "platform/fake/fake_secret_store.h"

#include "common/json/utf8.h"

namespace vantorix::platform::fake {

std::optional<std::string> FakeSecretStore::load(std::string_view service, std::string_view account) {
  std::lock_guard lock(mutex_);
  auto found = items_.find({std::string(service), std::string(account)});
  // An empty or malformed value reads the same as a missing item, though it stays in the map and
  // still counts in item_count.
  if (found == items_.end() || found->second.empty() || !common::json::is_valid_utf8(found->second)) {
    return std::nullopt;
  }
  return found->second;
}

int FakeSecretStore::store(std::string_view service, std::string_view account, std::string_view secret) {
  std::lock_guard lock(mutex_);
  // A failed store leaves the previous secret in place.
  if (store_status_ != 0) return store_status_;
  items_[{std::string(service), std::string(account)}] = std::string(secret);
  return 0;
}

void FakeSecretStore::remove(std::string_view service, std::string_view account) {
  std::lock_guard lock(mutex_);
  // Removing an absent item does nothing.
  items_.erase({std::string(service), std::string(account)});
}

void FakeSecretStore::plant(std::string service, std::string account, std::string bytes) {
  std::lock_guard lock(mutex_);
  items_[{std::move(service), std::move(account)}] = std::move(bytes);
}

void FakeSecretStore::fail_stores(int status) {
  std::lock_guard lock(mutex_);
  store_status_ = status;
}

std::optional<std::string> FakeSecretStore::raw(std::string_view service, std::string_view account) const {
  std::lock_guard lock(mutex_);
  auto found = items_.find({std::string(service), std::string(account)});
  if (found == items_.end()) return std::nullopt;
  return found->second;
}

std::size_t FakeSecretStore::item_count() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace vantorix::platform::fake
