#pragma once

#include "common/closable_queue.h"
#include "common/guarded.h"
#include "platform/screen_capture.h"
#include "settings/sop_settings.h"
#include "sop/file/capture_file.h"
#include "sop/session/capture_host.h"
#include "sop/steps/step_list.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

// What the threads of one running SOP capture share. Locks are taken one at a time; the step lock
// is never held during an accessibility question, a screenshot or a state refresh; the
// display-stream list lock comes before a stream's own lock.
namespace vantorix::sop {

using Clock = std::chrono::steady_clock;

// One display's stream for the whole capture, with the display as it was when it started.
struct DisplayStream {
  std::unique_ptr<platform::DisplayFrameStream> stream;
  platform::Rect bounds{};  // global points
  double scale = 1;         // pixels per point, at least 1
  std::uint32_t display_id = 0;
};

// A display's newest picture at the moment of an input event.
struct DisplayFrame {
  Clock::time_point at{};  // when the picture arrived
  std::uint32_t display_id = 0;
  platform::Rect bounds{};
  double scale = 1;
  std::shared_ptr<const platform::ScreenPicture> picture;
};

struct PointerDown {
  double x = 0;  // global points
  double y = 0;
  std::uint64_t click_count = 0;  // 0: the polling fallback, which counts no clicks
  bool right = false;
};
struct PointerUp {
  double x = 0;
  double y = 0;
};
struct KeyDown {
  std::uint16_t key_code = 0;
  std::uint64_t flags = 0;
  std::optional<std::string> label{};  // what the key types with no modifier
  std::optional<std::string> text{};   // what it typed
};

struct TapEvent {
  std::variant<PointerDown, PointerUp, KeyDown> input;
  std::vector<DisplayFrame> frames{};
  Clock::time_point at{};
};

using TapChannel = common::ClosableQueue<TapEvent>;

// Shared by the tap thread, the session and the step builder.
struct TapShared {
  // Closed and emptied by the stop once the tap thread has ended.
  common::Guarded<std::shared_ptr<TapChannel>> event_sender;
  // Taken out and stopped by the stop once every thread that reads frames has ended.
  common::Guarded<std::optional<std::vector<DisplayStream>>> display_streams;
  std::atomic<bool> paused = false;
  // True while no typing run is open: then every key press carries frames.
  std::atomic<bool> frames_for_keys = true;
  bool typing = false;  // key presses are listened to
};

// Milliseconds of the step pipeline, for the capture file's percentiles.
struct LatencySamples {
  std::vector<std::uint64_t> accessibility;
  std::vector<std::uint64_t> frame;
  std::vector<std::uint64_t> saved;
  std::vector<std::uint64_t> frame_age;
  std::vector<std::uint64_t> ocr;
};

// A step's screenshot on its way to the encoder.
struct FrameRequest {
  bool point_inside = false;
  double relative_x = 0;
  double relative_y = 0;
  std::string asset_id;
  std::filesystem::path path;
  std::vector<std::uint8_t> pixels;  // RGBA, 4 × width bytes a row
  Clock::time_point click_time{};
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  double bounds_width = 0;
  double bounds_height = 0;
};

// A written screenshot on its way to text recognition.
struct OcrRequest {
  bool find_label = false;
  double relative_x = 0;
  double relative_y = 0;
  std::string asset_id;
  std::filesystem::path path;
  double bounds_width = 0;
  double bounds_height = 0;
};

using FrameChannel = common::ClosableQueue<FrameRequest>;
using OcrChannel = common::ClosableQueue<OcrRequest>;

struct SopServices;
class SopCapture;

// One per capture, shared by the session slot, its threads, the pause and delete commands and
// the finish.
struct SessionShared {
  SopCapture* capture = nullptr;  // outlives the session: it joins the session's threads when it goes
  std::shared_ptr<CaptureHost> host;
  std::shared_ptr<const SopServices> services;
  std::string id;
  std::filesystem::path draft_folder;
  std::vector<CaptureDisplay> displays;
  std::vector<ShortcutKey> shortcut_keys;
  Clock::time_point start{};
  std::uint64_t started_at = 0;  // Unix milliseconds, taken with `start`
  std::shared_ptr<TapShared> tap;
  common::Guarded<StepBuilderState> steps;
  common::Guarded<OcrMap> recognized;
  common::Guarded<LatencySamples> latency;
  common::Guarded<std::optional<Clock::time_point>> drain_deadline;
  settings::SopSettings settings;
  bool accessibility = false;
  bool typing = false;
  // Set whenever the capture changed; cleared when `capture.json` is written again.
  std::atomic<bool> is_dirty = false;
};

// The running capture in the session slot.
struct SopSession {
  // "sop-tap", "sop-worker", "sop-encoder", "sop-ocr", in that order.
  std::vector<std::jthread> threads;
  std::shared_ptr<SessionShared> shared;
};

}  // namespace vantorix::sop
