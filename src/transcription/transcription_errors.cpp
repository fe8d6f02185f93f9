/*
 * Chooses the sentence a user reads for a failure by searching the formatted error text, and words
 * the status codes of whisper.cpp. The checks run from stop to network trouble to a status code,
 * and the first match wins; a text that matches none is returned as it is. The status code is
 * parsed back out of the message text, so the wording of that message matters here.
 */
#include "transcription/transcription_errors.h"

#include "common/alphanumeric.h"
#include "common/ascii_case.h"
#include "common/white_space.h"

#include <cstdint>
#include <optional>

namespace vantorix::transcription {
namespace {

constexpr std::string_view kStopped = "Transcription was stopped.";
constexpr std::string_view kDownloadFailed =
    "Could not download the transcription model. Check your internet connection, then retry. (";

// Codes without a case of their own, such as -4 or 1, get the general sentence.
std::string_view sentence_of(std::int32_t code) {
  switch (code) {
    case -9:
    case -8:
      return "The transcription model could not turn the audio into text.";
    case -7:
      return "There was not enough memory to run the transcription model.";
    case -6:
      return "The transcription model could not process the audio.";
    case -3:
      return "The transcription model could not detect the spoken language.";
    case -2:
    case -1:
      return "The audio could not be prepared for the transcription model.";
    default:
      return "The transcription model failed.";
  }
}

// An optional sign, then at least one digit and nothing else, within the 32-bit range.
std::optional<std::int32_t> signed_code(std::string_view text) {
  const bool is_negative = text.starts_with('-');
  // One sign at most is removed, so "+-5" fails the digit check below.
  if (is_negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char digit : text) {
    magnitude = magnitude * 10 + (digit - '0');
    // Checked at each digit, so that a long run of digits cannot overflow the 64-bit sum. The
    // value 2147483648 passes here because its negative is a valid code; the check after the loop
    // rejects it when positive.
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  const std::int64_t code = is_negative ? -magnitude : magnitude;
  if (code > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(code);
}

// The code after the generic whisper error, when the text holds one.
std::optional<std::int32_t> generic_whisper_code(std::string_view text) {
  const auto at = text.find("Generic whisper error");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view tail = text.substr(at);
  // "Error code: -6." is cut to " -6.", then trimmed and stripped of its full stop, and gives -6.
  if (const auto colon = tail.rfind(':'); colon != std::string_view::npos) tail = tail.substr(colon + 1);
  tail = common::trim_white_space(tail);
  while (tail.ends_with('.')) tail.remove_suffix(1);
  return signed_code(tail);
}

}  // namespace

std::string describe_transcription_error(const common::AppError& error) {
  const std::string text = common::format_app_error(error);
  const std::string lower = common::ascii_lower(text);
  // `kCancelled` is caught here. A text that holds both "aborted" and "connection" reads as a
  // stop, since this comes first.
  if (lower.find("cancel") != std::string::npos || lower.find("abort") != std::string::npos) {
    return std::string(kStopped);
  }
  if (lower.find("network error") != std::string::npos || lower.find("dns") != std::string::npos ||
      lower.find("connect") != std::string::npos) {
    // Closes the bracket that `kDownloadFailed` opens around the original text.
    return std::string(kDownloadFailed) + text + ")";
  }
  if (const auto code = generic_whisper_code(text)) return "Transcription failed. " + whisper_error_text(*code);
  return text;
}

std::string whisper_error_text(std::int32_t code) {
  return std::string(sentence_of(code)) + " " + std::string(kChooseAnotherModel) + " (whisper.cpp error " +
         std::to_string(code) + ")";
}

// Empty text gives false, so callers that want to drop it must test for it themselves.
bool has_no_alphanumeric(std::string_view text) { return !text.empty() && !common::contains_alphanumeric(text); }

}  // namespace vantorix::transcription
