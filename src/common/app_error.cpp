/*
 * Builds the sentence the user reads from the stored kind and detail; a Message gets no prefix.
 */
#include "common/app_error.h"

namespace vantorix::common {

std::string AppError::display() const {
  switch (kind_) {
    case Kind::Message:
      return detail_;
    case Kind::File:
      return "File error: " + detail_;
    case Kind::ProjectData:
      return "Project data error: " + detail_;
    case Kind::Network:
      return "Network error: " + detail_;
  }
  return detail_;
}

}  // namespace vantorix::common
