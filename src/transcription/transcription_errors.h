#pragma once

#include "common/app_error.h"

#include <cstdint>
#include <string>
#include <string_view>

// The sentences users read when a transcription fails, and the texts of whisper.cpp's status
// codes. Thread-safe: pure functions.
namespace vantorix::transcription {

// The failure text of a job stopped through its cancel flag.
inline constexpr std::string_view kCancelled = "cancelled";
// The text of the whisper wrapper's generic error, followed by the status code.
inline constexpr std::string_view kGenericWhisperError =
    "Generic whisper error. Varies depending on the function. Error code: ";
inline constexpr std::string_view kChooseAnotherModel = "Retry, or choose another model in Settings → Transcription.";

// The sentence shown for, and stored with, a failed job: stops (any "cancel" or "abort"),
// download problems (any "network error", "dns" or "connect", in any ASCII case), the generic
// whisper error with its code, or the error's own text.
std::string describe_transcription_error(const common::AppError& error);

// "{sentence} Retry, or choose another model in Settings → Transcription. (whisper.cpp error {code})".
std::string whisper_error_text(std::int32_t code);

// True for a non-empty text without any letter or digit of any script.
bool has_no_alphanumeric(std::string_view text);

}  // namespace vantorix::transcription
