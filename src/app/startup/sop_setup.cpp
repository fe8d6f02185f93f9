#include "app/startup/sop_setup.h"

#include "app/startup/application.h"
#include "app/system/privacy_settings.h"
#include "app/system/system_services.h"
#include "app/windows/library_window.h"
#include "app/windows/sop_pill_window.h"
#include "common/json/json.h"
#include "context/application_identity.h"
#include "recording/recorder.h"
#include "screenshots/ocr/run_vision_ocr.h"
#include "settings/shortcut_key_codes.h"
#include "settings/shortcuts_state.h"
#include "settings/sop_settings.h"
#include "settings/text_recognition_result.h"
#include "sop/file/step_image_file.h"
#include "sop/session/capture_finish.h"
#include "sop/session/sop_capture.h"
#include "sop/store/store_lock.h"

#include <chrono>
#include <future>

namespace vantorix::app {
namespace {

namespace json = common::json;

platform::Rect rect_of(const settings::TextBox& box) { return {box.x, box.y, box.width, box.height}; }

// The screenshots' text recognition, read into what the capture keeps of it.
sop::TextRecognizer capture_text_recognizer(std::shared_ptr<platform::ImageRecognizer> recognizer) {
  return
      [recognizer = std::move(recognizer)](std::span<const std::uint8_t> image) -> common::Result<sop::RecognizedText> {
        if (!recognizer) return common::AppError::message("Text recognition is not available");
        auto result = screenshots::run_vision_ocr(
            *recognizer, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
        if (!result) return result.error();
        sop::RecognizedText text{{}, result->width, result->height};
        for (const settings::TextLine& line : result->lines) {
          sop::RecognizedLine out{line.text, line.confidence, rect_of(line.box), {}};
          for (const settings::TextWord& word : line.words)
            out.words.push_back({word.start, word.end, rect_of(word.box)});
          text.lines.push_back(std::move(out));
        }
        return text;
      };
}

// How long a capture thread waits for the main thread to list the windows before it assumes none.
constexpr std::chrono::milliseconds kWindowListWait{250};

class ApplicationCaptureHost final : public sop::CaptureHost {
 public:
  explicit ApplicationCaptureHost(Application& app) : app_(app) {}

  common::Result<void> emit_capture_state(const std::string& payload) override {
    auto value = json::parse(payload);
    if (!value) return common::AppError::project_data(value.error());
    app_.events().emit(sop::kCaptureStateEvent, *value);
    return {};
  }

  common::Result<void> emit_open_sop(std::string_view sop_id) override {
    json::Value payload = json::Value::object();
    payload.set("id", json::Value(std::string(sop_id)));
    app_.events().emit_to(kMainWindow, sop::kOpenSopEvent, payload);
    return {};
  }

  common::Result<void> show_pill(bool large) override { return show_sop_pill(app_, large); }
  void close_pill() override {
    app_.runtime().post_main([&app = app_] { close_sop_pill(app); });
  }
  void hide_recording_windows() override { app::hide_recording_windows(app_); }
  void show_library_window() override {
    app_.runtime().post_main([&app = app_] { (void)app::show_library_window(app, std::nullopt); });
  }

  common::Result<void> open_privacy_pane(std::string_view pane) override {
    auto* services = app_.states().find<SystemServices>();
    if (services == nullptr) return common::AppError::message(std::string(kSettingsFailed) + "no settings service");
    return open_privacy_settings_pane(*services, pane);
  }

  bool is_recording() override {
    auto* recorder = app_.states().find<recording::Recorder>();
    return recorder != nullptr && recording::is_recording(*recorder);
  }

  std::vector<platform::Rect> own_window_frames() override {
    auto frames = std::make_shared<std::promise<std::vector<platform::Rect>>>();
    auto answer = frames->get_future();
    app_.runtime().post_main([&app = app_, frames] {
      std::vector<platform::Rect> visible;
      for (const std::string& label : app.windows().labels()) {
        const WindowRecord* record = app.windows().find_record(label);
        if (record == nullptr || !record->config.visible) continue;
        if (auto frame = app.windows().frame(label))
          visible.push_back({frame->x, frame->y, frame->width, frame->height});
      }
      frames->set_value(std::move(visible));
    });
    if (answer.wait_for(kWindowListWait) != std::future_status::ready) return {};
    return answer.get();
  }

  std::vector<sop::ShortcutKey> shortcut_keys() override {
    auto* shortcuts = app_.states().find<settings::Shortcuts>();
    if (shortcuts == nullptr) return {};
    const settings::ShortcutSettings current = settings::current_shortcut_settings(*shortcuts);
    if (!current.enabled) return {};
    std::vector<sop::ShortcutKey> keys;
    for (const settings::ShortcutActionInfo& info : settings::kShortcutActions) {
      if (auto key = settings::shortcut_keycode_and_flags(current, info.action))
        keys.push_back({key->key_code, key->flags});
    }
    return keys;
  }

  std::string app_version() override { return std::string(context::kVersion); }

 private:
  Application& app_;  // outlives every capture: the application owns the state that runs them
};

}  // namespace

std::shared_ptr<sop::CaptureHost> application_capture_host(Application& app) {
  return std::make_shared<ApplicationCaptureHost>(app);
}

void register_sop_capture(Application& app, const std::filesystem::path& data_folder,
                          const std::filesystem::path& sops_folder, const PlatformServices& services) {
  sop::recover_interrupted_sop_captures(sops_folder);
  auto sop_services = std::make_shared<sop::SopServices>();
  sop_services->capture = services.screen_capture;
  sop_services->pointer = services.pointer;
  sop_services->input = services.key_events;
  sop_services->input_monitoring = services.input_monitoring;
  sop_services->accessibility = services.accessibility;
  sop_services->trash = services.trash;
  sop_services->write_png = services.write_png ? services.write_png : sop::PngFileWriter(&sop::encode_png_file);
  sop_services->recognize_text =
      services.recognize_text ? services.recognize_text : capture_text_recognizer(services.image_recognizer);
  app.states().manage(sop::SopCapture(data_folder / settings::kSopSettingsFileName, sops_folder,
                                      settings::load_sop_settings(data_folder), application_capture_host(app),
                                      std::move(sop_services)));
  app.states().manage(sop::SopStoreTurn{});
}

}  // namespace vantorix::app
