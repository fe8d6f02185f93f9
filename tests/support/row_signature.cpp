/*
 * Turns a command row into one line of text by appending, in order, its name, where it runs, its
 * arguments and its headers in brackets.
 */
#include "support/row_signature.h"

namespace vantorix::test_support {

std::string row_signature(const app::CommandSpec& row) {
  std::string text = std::string(row.name);
  // work is read only for rows that do not run in place.
  if (row.runs == app::Runs::InPlace) {
    text += " in place:";
  } else {
    text += row.work == app::Work::Blocking ? " blocking task:" : " task:";
  }
  for (const app::ArgumentInfo& argument : row.arguments) {
    switch (argument.kind) {
      case app::ArgumentKind::ApplicationHandle:
        text += " <application>";
        break;
      case app::ArgumentKind::CallingWindow:
        text += " <window>";
        break;
      case app::ArgumentKind::RawRequest:
        text += " <raw body>";
        break;
      case app::ArgumentKind::Optional:
        text += " " + std::string(argument.key) + "?";
        break;
      // Kinds without a case of their own show just their key.
      default:
        text += " " + std::string(argument.key);
    }
  }
  for (const std::string_view header : row.headers) text += " [" + std::string(header) + "]";
  return text;
}

}  // namespace vantorix::test_support
