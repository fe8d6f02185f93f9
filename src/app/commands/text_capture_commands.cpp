#include "app/commands/text_capture_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "app/system/system_services.h"
#include "app/text_capture/text_capture_task.h"
#include "app/text_capture/text_toast_window.h"
#include "common/white_space.h"
#include "platform/url.h"
#include "screenshots/ocr/text_capture.h"

#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

using common::AppError;
using common::Result;
using screenshots::TextCapture;
using screenshots::TextCaptureState;

constexpr std::string_view kTextCaptureStateName = "TextCaptureState";
constexpr std::string_view kOnlyWebLinks = "Only web links can be opened";
constexpr std::string_view kCouldNotOpenLink = "Could not open the link: ";
constexpr std::string_view kCouldNotCopy = "Could not copy: ";

// A copy of the stored outcome; none before any capture, after the toast closed, or when an
// earlier holder of the state failed inside it.
std::optional<TextCapture> text_capture_result(common::Guarded<TextCaptureState>& captures) {
  auto state = captures.lock();
  if (state.is_poisoned()) return std::nullopt;
  return state->last;
}

Result<void> copy_text(const SystemServices& services, const std::string& text) {
  if (auto copied = services.clipboard->copy_text(text); !copied) {
    return AppError::message(std::string(kCouldNotCopy) + copied.error().display());
  }
  return {};
}

// Only an absolute http or https address with a host goes to the browser, in the form the
// address standard writes it: a code's payload is anyone's text.
Result<void> open_barcode_link(const SystemServices& services, const std::string& url) {
  const auto parsed = platform::parse_url(common::trim_white_space(url));
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https") || !parsed->host || parsed->host->empty()) {
    return AppError::message(std::string(kOnlyWebLinks));
  }
  if (auto opened = services.opener->open_url(parsed->href()); !opened) {
    return AppError::message(std::string(kCouldNotOpenLink) + opened.error().display());
  }
  return {};
}

void close_text_toast(Application& app) {
  close_text_toast_window(app);
  auto* captures = app.states().find<TextCaptureState>();
  if (captures == nullptr) return;
  auto state = captures->lock();
  if (!state.is_poisoned()) state->last.reset();
}

}  // namespace

std::vector<CommandSpec> text_capture_commands() {
  constexpr auto services = service<SystemServices>("SystemServices");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("capture_text", &start_text_capture, application));
  rows.push_back(in_place("text_capture_result", &text_capture_result, state<TextCaptureState>(kTextCaptureStateName)));
  rows.push_back(in_place("copy_text", &copy_text, services, arg<std::string>("text")));
  rows.push_back(in_place("open_barcode_link", &open_barcode_link, services, arg<std::string>("url")));
  rows.push_back(in_place("close_text_toast", &close_text_toast, application));
  return rows;
}

}  // namespace vantorix::app::commands
