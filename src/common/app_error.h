#pragma once

#include "common/json/error.h"

#include <string>
#include <string_view>
#include <system_error>

namespace vantorix::common {

// The failure value of every command. Its display text is the sentence the interface shows
// unchanged; which kind it is never reaches the interface.
class AppError {
 public:
  enum class Kind { Message, File, ProjectData, Network };

  // A complete sentence for the user, shown as it stands.
  static AppError message(std::string sentence) { return AppError(Kind::Message, std::move(sentence)); }
  // A file-system failure, shown as "File error: {}" with the system's own text.
  static AppError file(std::error_code code) { return AppError(Kind::File, code.message()); }
  static AppError file(std::string system_text) { return AppError(Kind::File, std::move(system_text)); }
  // A JSON reader or writer failure, shown as "Project data error: {}".
  static AppError project_data(const json::Error& error) { return AppError(Kind::ProjectData, error.display()); }
  // An HTTP client failure, shown as "Network error: {}".
  static AppError network(std::string client_text) { return AppError(Kind::Network, std::move(client_text)); }

  // JSON and file-system errors convert on return, so propagating code need not name the kind.
  // Sentences are always spelled AppError::message(…): a plain string would silently become the
  // value of a Result<std::string>.
  AppError(const json::Error& error) : AppError(project_data(error)) {}
  AppError(std::error_code code) : AppError(file(code)) {}

  Kind kind() const { return kind_; }
  // The inner text without the kind's prefix.
  const std::string& detail() const { return detail_; }
  // The sentence the user reads.
  std::string display() const;

  friend bool operator==(const AppError&, const AppError&) = default;

 private:
  AppError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind_;
  std::string detail_;
};

// The display text of an error, as the wire carries it.
inline std::string format_app_error(const AppError& error) { return error.display(); }

}  // namespace vantorix::common
