/*
 * Serves text recognition in two forms: one command names a picture file by its path, the other
 * carries the picture's bytes as the request body. Both use the recogniser held by the
 * TextRecognition service, and both are registered as blocking tasks instead of running in place.
 */
#include "app/commands/text_recognition_commands.h"

#include "app/dispatch/command_binding.h"
#include "library/project/library.h"
#include "screenshots/ocr/recognize_text.h"
#include "screenshots/ocr/run_vision_ocr.h"
#include "screenshots/ocr/text_recognition.h"
#include "screenshots/screenshot_dir.h"

#include <string>
#include <variant>

namespace vantorix::app::commands {
namespace {

using common::AppError;
using common::Result;
using screenshots::TextRecognition;
using settings::TextRecognitionResult;

Result<TextRecognitionResult> recognize_text(const screenshots::ScreenshotDir& folder, const library::Library& library,
                                             const TextRecognition& recognition, const std::string& path) {
  // The screenshot folder and the library's root go along with the path, so the file function
  // knows both places as well as what was asked for.
  return screenshots::recognize_text_file(*recognition.recognizer, {folder.path, library.root()}, path);
}

// The body is read where it lies; the command sets no limit of its own beyond the recogniser's.
Result<TextRecognitionResult> recognize_text_bytes(const TextRecognition& recognition, CommandRequest& request) {
  // Null for a payload of another kind, such a request ends with an error and never reaches the
  // recogniser.
  const auto* raw = std::get_if<RawBytes>(&request.payload);
  if (raw == nullptr) return AppError::message(std::string(screenshots::kSendRawBytes));
  return screenshots::run_vision_ocr(*recognition.recognizer, raw->bytes);
}

}  // namespace

std::vector<CommandSpec> text_recognition_commands() {
  constexpr auto recognition = service<TextRecognition>("TextRecognition");
  std::vector<CommandSpec> rows;
  rows.push_back(task("recognize_text", &recognize_text, state<screenshots::ScreenshotDir>("ScreenshotDir"),
                      state<library::Library>("Library"), recognition, arg<std::string>("path"))
                     .blocking());
  rows.push_back(task("recognize_text_bytes", &recognize_text_bytes, recognition, raw_request).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
