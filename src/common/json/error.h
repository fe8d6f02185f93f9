#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vantorix::common::json {

// Where a reader stopped in a text: line counted from 1, column in bytes of that line.
struct Position {
  std::size_t line = 0;
  std::size_t column = 0;

  friend bool operator==(const Position&, const Position&) = default;
};

// A failed read or write of JSON. The message is the exact text users see; a read from text
// also carries the position, which display() appends.
class Error {
 public:
  explicit Error(std::string message, std::optional<Position> position = std::nullopt)
      : message_(std::move(message)), position_(position) {}

  const std::string& message() const { return message_; }
  const std::optional<Position>& position() const { return position_; }

  // "<message>" or "<message> at line L column C".
  std::string display() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  std::string message_;
  std::optional<Position> position_;
};

}  // namespace vantorix::common::json
