#pragma once

#include "common/json/json.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/fake/fake_input_monitoring.h"
#include "platform/fake/fake_key_events.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "platform/fake/fake_trash.h"
#include "sop/session/sop_capture.h"
#include "support/temporary_folder.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::sop::testing {

// The application around a capture, as a test sees it: every event and window act recorded.
class RecordingHost final : public CaptureHost {
 public:
  common::Result<void> emit_capture_state(const std::string& payload) override;
  common::Result<void> emit_open_sop(std::string_view sop_id) override;
  common::Result<void> show_pill(bool large) override;
  void close_pill() override;
  void hide_recording_windows() override {}
  void show_library_window() override;
  common::Result<void> open_privacy_pane(std::string_view pane) override;
  bool is_recording() override { return is_recording_; }
  std::vector<platform::Rect> own_window_frames() override;
  std::vector<ShortcutKey> shortcut_keys() override;
  std::string app_version() override { return "0.1.1"; }

  std::vector<std::string> acts() const;
  std::vector<common::json::Value> states() const;
  std::vector<std::string> opened() const;

  std::atomic<bool> is_recording_ = false;
  std::atomic<bool> fails_pill = false;
  std::vector<platform::Rect> own_windows;
  std::vector<ShortcutKey> keys;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> acts_;
  std::vector<common::json::Value> states_;
  std::vector<std::string> opened_;
};

// One display 800 × 600 at the origin with a picture, every service a fake, the drafts in a
// temporary folder. Writing a PNG writes the pixel size into the file; recognition answers what
// the test sets.
class SopSessionFixture {
 public:
  SopSessionFixture();

  std::filesystem::path sops() const { return folder_.path() / "sops"; }
  std::vector<std::filesystem::path> drafts() const;
  // Presses and releases the left button at the point, as the desktop reports a click.
  void click(double x, double y, std::uint32_t count = 1);
  void type(std::uint16_t key_code, std::string text, std::uint32_t modifiers = 0);
  // Waits until the capture published `count` counted steps; false after 10 s.
  bool wait_for_steps(std::uint64_t count);

  test_support::TemporaryFolder folder_;
  std::shared_ptr<platform::fake::FakeScreenCapture> capture = std::make_shared<platform::fake::FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakePointer> pointer = std::make_shared<platform::fake::FakePointer>();
  std::shared_ptr<platform::fake::FakeKeyEvents> keys = std::make_shared<platform::fake::FakeKeyEvents>();
  std::shared_ptr<platform::fake::FakeInputMonitoring> monitoring =
      std::make_shared<platform::fake::FakeInputMonitoring>();
  std::shared_ptr<platform::fake::FakeAccessibility> accessibility =
      std::make_shared<platform::fake::FakeAccessibility>();
  std::shared_ptr<platform::fake::FakeTrash> trash;
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  std::atomic<bool> fails_png = false;
  std::shared_ptr<std::mutex> recognition_mutex = std::make_shared<std::mutex>();
  std::shared_ptr<RecognizedText> recognition = std::make_shared<RecognizedText>();
  std::unique_ptr<SopCapture> sop;
};

}  // namespace vantorix::sop::testing
