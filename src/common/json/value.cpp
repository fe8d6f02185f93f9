/*
 * Builds and queries the JSON tree, with the object operations resting on one rule: members stay
 * sorted by key in byte order, without repeats. The bulk factory establishes that order, lookups
 * binary-search it, and insertion and removal work at the position the search returns, so the
 * order survives them. Numeric conversions go by the stored alternative.
 */
#include "common/json/value.h"

#include <algorithm>
#include <utility>

namespace vantorix::common::json {

namespace {

template <class Members>
auto lower_bound_key(Members& members, std::string_view key) {
  return std::lower_bound(members.begin(), members.end(), key,
                          [](const Member& m, std::string_view k) { return std::string_view(m.key) < k; });
}

}  // namespace

Value Value::object(Object members) {
  const auto by_key = [](const Member& a, const Member& b) { return std::string_view(a.key) < std::string_view(b.key); };
  // Matches a neighbouring pair that is not strictly ascending, so equal keys are caught as well
  // as misplaced ones. Members already in order are moved in without sorting.
  if (std::adjacent_find(members.begin(), members.end(), [&](const Member& a, const Member& b) { return !by_key(a, b); }) ==
      members.end()) {
    Value v;
    v.data_ = std::move(members);
    return v;
  }
  // Stable sort keeps equal keys in arrival order, so the last of each run is the one kept.
  std::stable_sort(members.begin(), members.end(), by_key);
  Object unique;
  unique.reserve(members.size());
  for (auto& member : members) {
    // Keys b=1, a=2, b=3 sort to a=2, b=1, b=3; the last then overwrites the value kept for b,
    // leaving a=2, b=3.
    if (!unique.empty() && unique.back().key == member.key) {
      unique.back().value = std::move(member.value);
    } else {
      unique.push_back(std::move(member));
    }
  }
  Value v;
  v.data_ = std::move(unique);
  return v;
}

std::optional<std::uint64_t> Value::to_u64() const {
  if (auto* u = std::get_if<std::uint64_t>(&data_)) return *u;
  return std::nullopt;
}

std::optional<std::int64_t> Value::to_i64() const {
  if (auto* i = std::get_if<std::int64_t>(&data_)) return *i;
  if (auto* u = std::get_if<std::uint64_t>(&data_)) {
    // An unsigned value above INT64_MAX has no signed counterpart and gives nullopt.
    if (*u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(*u);
  }
  return std::nullopt;
}

std::optional<double> Value::to_f64() const {
  switch (kind()) {
    case Kind::Unsigned:
      return static_cast<double>(std::get<std::uint64_t>(data_));
    case Kind::Signed:
      return static_cast<double>(std::get<std::int64_t>(data_));
    case Kind::Float:
      return std::get<double>(data_);
    default:
      return std::nullopt;
  }
}

const Value* Value::find(std::string_view key) const {
  auto* members = std::get_if<Object>(&data_);
  if (!members) return nullptr;
  auto it = lower_bound_key(*members, key);
  // The search yields the first key not less than the wanted one, so equality must still be
  // checked.
  return it != members->end() && it->key == key ? &it->value : nullptr;
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

Value& Value::set(std::string key, Value value) {
  auto& members = std::get<Object>(data_);
  auto it = lower_bound_key(members, key);
  if (it != members.end() && it->key == key) {
    it->value = std::move(value);
    return it->value;
  }
  // Inserting at the search position keeps the order, but shifts later members and may reallocate,
  // so pointers from earlier lookups can dangle.
  return members.insert(it, Member{std::move(key), std::move(value)})->value;
}

bool Value::erase(std::string_view key) {
  auto& members = std::get<Object>(data_);
  auto it = lower_bound_key(members, key);
  if (it == members.end() || it->key != key) return false;
  members.erase(it);
  return true;
}

std::size_t Value::size() const {
  if (auto* a = std::get_if<Array>(&data_)) return a->size();
  if (auto* o = std::get_if<Object>(&data_)) return o->size();
  return 0;
}

bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

}  // namespace vantorix::common::json
