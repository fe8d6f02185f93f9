/*
 * Sets up a SopCapture whose surroundings are fakes and lets a test drive it and look at the
 * outcome. click() and type() feed events into the fake key source, wait_for_steps() polls the
 * state the capture publishes, and RecordingHost keeps, under one mutex, what the capture asked of
 * the application. The PNG and text recognition services are lambdas that read the fixture's
 * switches at each call, so a test can change the outcome midway.
 */
#include "support/sop_session_fixture.h"

#include "support/file_text.h"

#include <chrono>
#include <thread>

namespace vantorix::sop::testing {

namespace fs = std::filesystem;
namespace json = common::json;

common::Result<void> RecordingHost::emit_capture_state(const std::string& payload) {
  auto value = json::parse(payload);
  std::lock_guard lock(mutex_);
  states_.push_back(*value);
  return {};
}

common::Result<void> RecordingHost::emit_open_sop(std::string_view sop_id) {
  std::lock_guard lock(mutex_);
  opened_.emplace_back(sop_id);
  acts_.push_back("open-sop");
  return {};
}

// The act is logged before the failure is returned, so a failed attempt shows in acts() as well.
common::Result<void> RecordingHost::show_pill(bool large) {
  std::lock_guard lock(mutex_);
  acts_.push_back(large ? "pill large" : "pill small");
  if (fails_pill) return common::AppError::message("Could not show the SOP controls: no display");
  return {};
}

void RecordingHost::close_pill() {
  std::lock_guard lock(mutex_);
  acts_.push_back("close pill");
}

void RecordingHost::show_library_window() {
  std::lock_guard lock(mutex_);
  acts_.push_back("library");
}

common::Result<void> RecordingHost::open_privacy_pane(std::string_view pane) {
  std::lock_guard lock(mutex_);
  acts_.push_back("pane " + std::string(pane));
  return {};
}

std::vector<platform::Rect> RecordingHost::own_window_frames() {
  std::lock_guard lock(mutex_);
  return own_windows;
}

std::vector<ShortcutKey> RecordingHost::shortcut_keys() {
  std::lock_guard lock(mutex_);
  return keys;
}

std::vector<std::string> RecordingHost::acts() const {
  std::lock_guard lock(mutex_);
  return acts_;
}

std::vector<json::Value> RecordingHost::states() const {
  std::lock_guard lock(mutex_);
  return states_;
}

std::vector<std::string> RecordingHost::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

SopSessionFixture::SopSessionFixture() {
  fs::create_directories(folder_.path() / "trash");
  trash = std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash");
  const platform::DisplayInfo display{1, platform::Rect{0, 0, 800, 600}, 1.0, true};
  capture->set_layout(platform::DisplayLayout{{display}, 1});
  capture->set_content(platform::ShareableContent{{display}, {}, {}});
  // Four bytes per pixel, 1,920,000 in all. The display frame is filled with 0x40 and the still
  // image with 0x80, so the bytes tell which of the two was used.
  platform::ScreenPicture picture{800, 600, std::vector<std::uint8_t>(800 * 600 * 4, 0x40)};
  capture->set_display_frame(1, picture);
  platform::Image still{800, 600, std::vector<std::uint8_t>(800 * 600 * 4, 0x80)};
  capture->set_image(still);
  monitoring->set_access(true);
  pointer->move_to(platform::Point{10, 10});

  auto services = std::make_shared<SopServices>();
  services->capture = capture;
  services->pointer = pointer;
  services->input = keys;
  services->input_monitoring = monitoring;
  services->accessibility = accessibility;
  services->trash = trash;
  // Captures this, so the fixture must outlive the capture; sop is the last member and is
  // therefore destroyed first.
  services->write_png = [this](const fs::path& path, std::uint32_t width, std::uint32_t height,
                               std::span<const std::uint8_t> rgba) -> common::Result<void> {
    if (fails_png) return common::AppError::message("Could not write the image: the disk is full");
    if (rgba.size() != std::size_t{width} * height * 4)
      return common::AppError::message("Could not write the image: short");
    test_support::write_file_text(path, std::to_string(width) + "x" + std::to_string(height));
    return {};
  };
  // Returns a copy made under recognition_mutex; a test that changes *recognition during a capture
  // has to hold the same mutex.
  services->recognize_text = [this](std::span<const std::uint8_t>) -> common::Result<RecognizedText> {
    std::lock_guard lock(*recognition_mutex);
    return *recognition;
  };
  sop = std::make_unique<SopCapture>(folder_.path() / "data" / "sop-capture.json", sops(), settings::SopSettings{},
                                     host, services);
}

// The constructor does not create sops(), and with the error code a missing folder gives an empty
// list instead of an exception. The order is whatever the file system yields.
std::vector<fs::path> SopSessionFixture::drafts() const {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(sops(), error)) found.push_back(entry.path());
  return found;
}

// Press and release share one time stamp, and only the press carries the click count.
void SopSessionFixture::click(double x, double y, std::uint32_t count) {
  const auto now = std::chrono::steady_clock::now();
  keys->click(platform::ButtonEvent{now, platform::MouseButton::Left, true, platform::Point{x, y}, count});
  keys->click(platform::ButtonEvent{now, platform::MouseButton::Left, false, platform::Point{x, y}, 0});
}

// typed and plain get the same text whatever the modifiers are.
void SopSessionFixture::type(std::uint16_t key_code, std::string text, std::uint32_t modifiers) {
  platform::KeyPress press;
  press.at = std::chrono::steady_clock::now();
  press.key_code = key_code;
  press.modifiers = modifiers;
  press.typed = text;
  press.plain = text;
  keys->press(press);
}

bool SopSessionFixture::wait_for_steps(std::uint64_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      // The inner scope releases the published state before the sleep, so the capture can go on
      // updating it. A poisoned state does not count as success, so waiting on one runs into the
      // 10-second limit.
      auto published = sop->published().lock();
      if (!published.is_poisoned() && published->step_count >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace vantorix::sop::testing
