#include "screenshots/stack/stack_push.h"

#include "common/clock.h"
#include "common/random_text.h"
#include "screenshots/files/screenshot_entry.h"
#include "screenshots/screenshot_names.h"
#include "screenshots/stack/stack_window.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <utility>

namespace vantorix::screenshots {

namespace {

using settings::Capture;
using settings::StackCard;

constexpr std::chrono::seconds kMainThreadAnswer{30};

void put_first_in_recent(StackFields& fields, const Capture& capture) {
  std::erase_if(fields.recent, [&](const Capture& c) { return c.id == capture.id || c.path == capture.path; });
  fields.recent.insert(fields.recent.begin(), capture);
  if (fields.recent.size() > kMaxRecentCaptures) fields.recent.resize(kMaxRecentCaptures);
}

void choose_stack_display(StackFields& fields, StackDesktop& desktop, const Capture& capture) {
  if (capture.display_id) {
    fields.stack_display =
        stack_display_bounds(desktop.capture().display_layout(), desktop.pointer(), capture.display_id).id;
  } else if (fields.cards.empty()) {
    fields.stack_display = stack_display_bounds(desktop.capture().display_layout(), desktop.pointer(), std::nullopt).id;
  }
}

void put_last_on_stack(StackFields& fields, const Capture& capture) {
  bool is_pinned = false;
  auto same = std::ranges::find_if(fields.cards, [&](const StackCard& card) {
    return card.capture.path == capture.path || card.capture.id == capture.id;
  });
  if (same != fields.cards.end()) {
    is_pinned = same->pinned;
    fields.cards.erase(same);
  }
  fields.cards.push_back(StackCard{capture, is_pinned});
  // The oldest unpinned card goes first; only when every older card is pinned does the oldest go.
  while (fields.cards.size() > kMaxStackCards) {
    auto older_end = fields.cards.end() - 1;
    auto unpinned = std::find_if(fields.cards.begin(), older_end, [](const StackCard& card) { return !card.pinned; });
    fields.cards.erase(unpinned != older_end ? unpinned : fields.cards.begin());
  }
}

// The window work of a push posted from another thread: it runs on the main thread with the
// stack as it is then, so the view it sends is never older than one a later command sent.
common::Result<void> show_from_main_thread(CaptureStack& stack, StackDesktop& desktop) {
  auto fields = stack.guarded().lock();
  if (fields.is_poisoned()) return stack_unavailable();
  return show_capture_stack(desktop, *fields);
}

}  // namespace

std::string new_capture_id() { return common::random_uuid(); }

common::Result<void> push_capture_card(CaptureStack& stack, StackDesktop& desktop, Capture capture) {
  if (capture.kind == settings::CaptureKind::Screenshot) {
    const auto entry = read_screenshot_entry(capture.path);
    capture.share_url = entry ? entry->share_url : std::nullopt;
  }
  std::future<common::Result<void>> posted_work;
  {
    auto fields = stack.guarded().lock();
    if (fields.is_poisoned()) return stack_unavailable();
    put_first_in_recent(*fields, capture);
    save_recent_captures(stack.data_folder(), fields->recent);
    choose_stack_display(*fields, desktop, capture);
    put_last_on_stack(*fields, capture);
    if (desktop.is_main_thread()) {
      if (auto shown = show_capture_stack(desktop, *fields); !shown) return shown;
    } else {
      // Posted under the lock, so the main thread does the window work of pushes in their order.
      auto shown = std::make_shared<std::promise<common::Result<void>>>();
      posted_work = shown->get_future();
      // The stack is managed state and outlives the work; the work brings its own desktop.
      desktop.post_main([&stack, shown](StackDesktop& main_desktop) {
        shown->set_value(show_from_main_thread(stack, main_desktop));
      });
    }
  }
  if (posted_work.valid()) {
    // A main thread that never gets to the work (the application is closing) must not hold this
    // thread for ever; the work stays safe to run later.
    if (posted_work.wait_for(kMainThreadAnswer) != std::future_status::ready) {
      return common::AppError::message("Could not show the capture: the application did not answer");
    }
    common::Result<void> shown = common::AppError::message("");
    try {
      shown = posted_work.get();
    } catch (const std::future_error&) {
      // The main loop dropped the work: the application is closing.
      shown = common::AppError::message("Could not show the capture: the application is closing");
    }
    if (!shown) return shown;
  }
  desktop.emit_recent_captures_changed();
  return {};
}

common::Result<void> add_screenshot_capture_card(CaptureStack& stack, StackDesktop& desktop,
                                                 const SavedScreenshot& screenshot,
                                                 std::optional<std::uint32_t> display_id) {
  Capture capture;
  capture.id = new_capture_id();
  capture.kind = settings::CaptureKind::Screenshot;
  capture.path = screenshot.path;
  capture.title = trim_png_suffix(screenshot.file_name);
  capture.width = screenshot.width;
  capture.height = screenshot.height;
  capture.created_at = common::now_unix_ms();
  capture.display_id = display_id;
  return push_capture_card(stack, desktop, std::move(capture));
}

}  // namespace vantorix::screenshots
