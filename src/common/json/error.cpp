/*
 * Renders an error for display, adding the line and column only when a position exists.
 */
#include "common/json/error.h"

namespace vantorix::common::json {

std::string Error::display() const {
  if (!position_) return message_;
  return message_ + " at line " + std::to_string(position_->line) + " column " +
         std::to_string(position_->column);
}

}  // namespace vantorix::common::json
