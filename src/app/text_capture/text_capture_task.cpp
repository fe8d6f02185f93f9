#include "app/text_capture/text_capture_task.h"

#include "app/startup/application.h"
#include "app/system/system_services.h"
#include "app/text_capture/text_toast_window.h"
#include "app/windows/area_picker_windows.h"
#include "common/file_descriptor.h"
#include "recording/capture_services.h"
#include "recording/pickers/area_picker.h"
#include "screenshots/capture/screenshot_capture.h"
#include "screenshots/files/screenshot_png.h"
#include "screenshots/ocr/run_vision_ocr.h"
#include "screenshots/ocr/text_capture.h"
#include "screenshots/ocr/text_recognition.h"
#include "screenshots/screenshot_dir.h"

#include <fcntl.h>

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using screenshots::TextCapture;

constexpr std::string_view kCaptureUnavailable = "Text capture is unavailable";
constexpr std::string_view kPickerUnavailable = "Area picker is unavailable";

common::Result<settings::TextRecognitionResult> capture_and_recognize(Application& app,
                                                                      const settings::AreaSelection& area) {
  const auto* folder = app.states().find<screenshots::ScreenshotDir>();
  auto* services = app.states().find<recording::CaptureServices>();
  auto* recognition = app.states().find<screenshots::TextRecognition>();
  if (folder == nullptr || services == nullptr || recognition == nullptr) {
    return AppError::message(std::string(kCaptureUnavailable));
  }
  std::error_code error;
  fs::create_directories(folder->path, error);
  if (error) return AppError::file(error);
  const fs::path path = screenshots::text_capture_path(folder->path);
  const settings::CaptureSource source{area};
  const auto capture = [&](const fs::path& at) -> common::Result<void> {
    auto image = screenshots::capture_screenshot_image(*services->capture, *services->pointer, source);
    if (!image) return image.error();
    // The screen's text may be secret: the picture is readable by the user alone, and a file or a
    // link already at its name is never written through.
    auto file = common::FileDescriptor::open(at, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (!file) return file.error();
    return screenshots::write_screenshot_png(*file, *image);
  };
  return screenshots::capture_and_recognize_area(capture, path, [&](std::string_view bytes) {
    return screenshots::run_vision_ocr(*recognition->recognizer, bytes);
  });
}

TextCapture outcome_of(Application& app, common::Result<settings::TextRecognitionResult> recognised) {
  if (!recognised) return TextCapture{std::nullopt, std::nullopt, recognised.error().display()};
  TextCapture outcome{std::move(*recognised), std::nullopt, std::nullopt};
  const auto content = screenshots::clipboard_content(*outcome.result);
  const auto* system = app.states().find<SystemServices>();
  // A clipboard that refuses leaves the outcome without `copied`; the toast says what was found.
  if (content && system != nullptr && system->clipboard && system->clipboard->copy_text(content->text)) {
    outcome.copied = std::string(content->kind);
  }
  return outcome;
}

void store(Application& app, const TextCapture& outcome) {
  auto* captures = app.states().find<screenshots::TextCaptureState>();
  if (captures == nullptr) return;
  auto state = captures->lock();
  // A state an earlier holder left half changed is not written; the toast then finds nothing.
  if (!state.is_poisoned()) state->last = outcome;
}

}  // namespace

common::Result<void> start_text_capture(Application& app) {
  close_text_toast_window(app);
  auto* picker = app.states().find<recording::AreaPicker>();
  if (picker == nullptr) return AppError::message(std::string(kPickerUnavailable));
  return open_area_picker_windows(app, *picker,
                                  {.current = std::nullopt, .purpose = recording::kTextPurpose, .is_remembered = true});
}

void run_text_capture(Application& app, const settings::AreaSelection& area) {
  // The application outlives its runtime's work: the pools are joined before it goes.
  app.runtime().post_blocking([&app, area] {
    TextCapture outcome;
    try {
      outcome = outcome_of(app, capture_and_recognize(app, area));
    } catch (const std::exception& failure) {
      outcome = TextCapture{std::nullopt, std::nullopt, std::string(failure.what())};
    }
    const double height = screenshots::text_toast_height(outcome);
    store(app, outcome);
    app.runtime().post_main([&app, height] {
      close_text_toast_window(app);
      // A toast that cannot be made leaves the outcome stored; nothing else is to be done.
      (void)open_text_toast_window(app, height);
    });
  });
}

}  // namespace vantorix::app
