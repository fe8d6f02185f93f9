/*
 * Wraps a clipboard, when there is one, and logs what was written to it. Each method tries the
 * real write first and returns its error at once, so a failed copy leaves no line; without a
 * clipboard, the line is written and the call succeeds. Only the log's copy of a text has its
 * tokens cut: the clipboard receives the text whole.
 */
#include "app/host/logged_clipboard.h"

#include "agents/token_access.h"
#include "common/json/value.h"
#include "library/project/path_text.h"
#include "settings/local_mcp_tokens.h"

#include <algorithm>
#include <string>

namespace vantorix::app {
namespace {

constexpr std::size_t kTokenDigits = 64;

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The text with every local agent token cut to the prefix the settings show: a copied token
// (alone, or inside a client's configuration) must not land in a log file.
std::string without_agent_tokens(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  // Start of the text not yet copied to the result. For "a ", a token and " b", the match is at 2:
  // "a ", the shown prefix and "…" are appended, this moves just past the token, and the last
  // append adds " b".
  std::size_t from = 0;
  for (std::size_t at = text.find(agents::kTokenTextPrefix); at != std::string_view::npos;
       at = text.find(agents::kTokenTextPrefix, at + 1)) {
    const std::string_view digits = text.substr(at + agents::kTokenTextPrefix.size(), kTokenDigits);
    // Near the end of the text substr returns fewer digits, hence the length check. A refused
    // match leaves `from` alone, so its characters are copied later as ordinary text.
    if (digits.size() < kTokenDigits || !std::ranges::all_of(digits, is_lower_hex)) continue;
    kept.append(text.substr(from, at - from));
    kept.append(text.substr(at, settings::kTokenPrefixLength));
    kept.append("…");
    from = at + agents::kTokenTextPrefix.size() + kTokenDigits;
  }
  kept.append(text.substr(from));
  return kept;
}

}  // namespace

common::Result<void> LoggedClipboard::copy_files(std::span<const std::filesystem::path> files) {
  if (clipboard_) {
    auto copied = clipboard_->copy_files(files);
    if (!copied) return copied;
  }
  common::json::Value line = common::json::Value::object();
  line.set("op", "clipboard");
  common::json::Value paths = common::json::Value::array();
  for (const auto& file : files) paths.push_back(library::path_text(file));
  line.set("files", std::move(paths));
  line.set("uriList", platform::file_uri_list(files));
  log_.write(line);
  return {};
}

common::Result<void> LoggedClipboard::copy_text(std::string_view text) {
  if (clipboard_) {
    auto copied = clipboard_->copy_text(text);
    if (!copied) return copied;
  }
  common::json::Value line = common::json::Value::object();
  line.set("op", "clipboard");
  line.set("text", without_agent_tokens(text));
  log_.write(line);
  return {};
}

common::Result<void> LoggedClipboard::copy_image(const platform::Image& image) {
  if (clipboard_) {
    auto copied = clipboard_->copy_image(image);
    if (!copied) return copied;
  }
  // The line records the dimensions only, so the pixels stay out of the log.
  common::json::Value size = common::json::Value::object();
  size.set("width", static_cast<std::uint64_t>(image.width));
  size.set("height", static_cast<std::uint64_t>(image.height));
  common::json::Value line = common::json::Value::object();
  line.set("op", "clipboard");
  line.set("image", std::move(size));
  log_.write(line);
  return {};
}

}  // namespace vantorix::app
