#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vantorix::common::json {

struct Member;

// A free-form JSON tree (edit states, command arguments, event payloads). Objects keep their
// members sorted by key in ascending byte order with unique keys, which is also the order in
// which they are written. Integers stay integers: non-negative ones are unsigned, negative ones
// signed; every other number is a double. Not thread-safe; a value is plain data.
class Value {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, String, Array, Object };
  using Array = std::vector<Value>;
  using Object = std::vector<Member>;

  Value() = default;
  Value(const Value&) = default;
  Value(Value&&) noexcept = default;
  Value& operator=(const Value&) = default;
  Value& operator=(Value&&) noexcept = default;
  ~Value() = default;
  Value(std::nullptr_t);
  Value(bool b);
  template <class I>
    requires std::is_integral_v<I> && (!std::is_same_v<I, bool>) && (!std::is_same_v<I, char>)
  Value(I n);
  Value(double d);
  Value(std::string s);
  Value(std::string_view s);
  Value(const char* s);
  Value(Array a);

  static Value array();
  static Value array(Array elements);
  static Value object();
  // Takes members in any order; a repeated key keeps its last value, as a reader does.
  static Value object(Object members);

  Kind kind() const;
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_number() const { return kind() == Kind::Unsigned || kind() == Kind::Signed || kind() == Kind::Float; }
  bool is_integer() const { return kind() == Kind::Unsigned || kind() == Kind::Signed; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }

  // Accessors for a value of the matching kind; calling one for another kind is a bug.
  bool as_bool() const;
  const std::string& as_string() const;
  std::string& as_string();
  const Array& as_array() const;
  Array& as_array();
  std::span<const Member> members() const;

  // Numeric views that succeed only when the number fits exactly.
  std::optional<std::uint64_t> to_u64() const;
  std::optional<std::int64_t> to_i64() const;
  // Any number, widened to a double.
  std::optional<double> to_f64() const;
  // The text when this is a string, else nullptr.
  const std::string* string_if() const;

  // Object access. find on a non-object gives nullptr; set and erase need an object.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  Value& set(std::string key, Value value);
  bool erase(std::string_view key);
  std::size_t size() const;

  void push_back(Value element);

  friend bool operator==(const Value&, const Value&);

 private:
  friend class ValueBuilder;

  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> data_;
};

struct Member {
  std::string key;
  Value value;

  friend bool operator==(const Member&, const Member&) = default;
};

// Defined after Member: every use of the variant needs both container types complete.
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool b) : data_(b) {}
template <class I>
  requires std::is_integral_v<I> && (!std::is_same_v<I, bool>) && (!std::is_same_v<I, char>)
Value::Value(I n) {
  if constexpr (std::is_signed_v<I>) {
    if (n < 0) {
      data_ = static_cast<std::int64_t>(n);
      return;
    }
  }
  data_ = static_cast<std::uint64_t>(n);
}
inline Value::Value(double d) : data_(d) {}
inline Value::Value(std::string s) : data_(std::move(s)) {}
inline Value::Value(std::string_view s) : data_(std::string(s)) {}
inline Value::Value(const char* s) : data_(std::string(s)) {}
inline Value::Value(Array a) : data_(std::move(a)) {}

inline Value Value::array() { return Value(Array{}); }
inline Value Value::array(Array elements) { return Value(std::move(elements)); }
inline Value Value::object() {
  Value v;
  v.data_ = Object{};
  return v;
}

inline Value::Kind Value::kind() const { return static_cast<Kind>(data_.index()); }
inline bool Value::as_bool() const { return std::get<bool>(data_); }
inline const std::string& Value::as_string() const { return std::get<std::string>(data_); }
inline std::string& Value::as_string() { return std::get<std::string>(data_); }
inline const Value::Array& Value::as_array() const { return std::get<Array>(data_); }
inline Value::Array& Value::as_array() { return std::get<Array>(data_); }
inline std::span<const Member> Value::members() const { return std::get<Object>(data_); }
inline const std::string* Value::string_if() const { return std::get_if<std::string>(&data_); }
inline void Value::push_back(Value element) { as_array().push_back(std::move(element)); }

}  // namespace vantorix::common::json
