/*
 * Builds one tall image of a page from repeated stills of a screen area. Each pass of the loop
 * scrolls if asked to, waits, grabs a still and hands it to take(), which compares its row
 * fingerprints with those of the last accepted frame and then grows the canvas, redraws its bottom
 * or leaves it alone. The stored fingerprints change only together with the canvas, since the next
 * shift is measured against them. Other threads steer the loop through the job's two atomic flags.
 */
#include "screenshots/scroll/stitch_scroll_capture.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantorix::screenshots {

namespace {

using namespace std::chrono_literals;

constexpr auto kAutomaticSettle = 260ms;
constexpr auto kManualPause = 120ms;
// Fingerprints shared by this many rows of the moving region (blank rows) cast no vote.
constexpr std::size_t kCommonRows = 4;
constexpr std::uint64_t kMinimumVotes = 4;
// The fourth unchanged frame of an automatic pass ends the page.
constexpr int kUnchangedFramesBeforeEnd = 3;

constexpr std::string_view kStarting = "starting";
constexpr std::string_view kScrolling = "scrolling";
constexpr std::string_view kIdle = "idle";
constexpr std::string_view kLost = "lost";
constexpr std::string_view kFull = "full";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kError = "error";
constexpr std::string_view kEmptyFrame = "The screenshot could not be read: the frame is empty";

// rows counts what was revealed above the footer, footer the unmoved rows at the frame's bottom;
// together they are fewer than the frame's rows.
struct Shift {
  std::uint32_t rows = 0;
  std::uint32_t footer = 0;
};

// How far the content between an unmoved header and footer scrolled up, by votes of rows that
// are distinctive enough; none without a clear winner.
std::optional<Shift> find_shift(const std::vector<std::uint64_t>& previous, const std::vector<std::uint64_t>& next) {
  const std::size_t n = previous.size();
  if (n == 0 || next.size() != n) return std::nullopt;
  std::size_t header = 0;
  while (header < n && previous[header] == next[header]) ++header;
  std::size_t same_tail = 0;
  while (same_tail < n && previous[n - 1 - same_tail] == next[n - 1 - same_tail]) ++same_tail;
  // Capping the tail at n - header keeps the two unmoved bands from sharing rows when nearly
  // everything matches.
  const std::size_t footer = std::min(n - header, same_tail);
  const std::size_t end = n - footer;
  if (end <= header + 1) return std::nullopt;

  std::unordered_map<std::uint64_t, std::vector<std::size_t>> rows_of;
  for (std::size_t k = header; k < end; ++k) rows_of[previous[k]].push_back(k);
  std::vector<std::uint64_t> votes(end - header, 0);
  for (std::size_t g = header; g < end; ++g) {
    auto found = rows_of.find(next[g]);
    if (found == rows_of.end() || found->second.size() >= kCommonRows) continue;
    for (std::size_t k : found->second) {
      // Only upward movement counts: a row seen at 50 before and at 20 now votes for a shift of
      // 30.
      if (k > g) ++votes[k - g];
    }
  }
  std::size_t best = 0;
  for (std::size_t d = 1; d < votes.size(); ++d) {
    // The strict comparison lets the smallest distance win a tie. With no votes at all this
    // settles on 1, which the minimum below refuses.
    if (best == 0 || votes[d] > votes[best]) best = d;
  }
  if (best == 0) return std::nullopt;
  std::uint64_t distinctive = 0;
  for (std::size_t g = header; g < end - best; ++g) {
    auto found = rows_of.find(next[g]);
    if (found == rows_of.end() || found->second.size() < kCommonRows) ++distinctive;
  }
  // With header 10, end 95 and a shift of 30, rows 10 to 64 overlap; if all 55 are distinctive, 28
  // votes pass and 27 fail.
  if (votes[best] < kMinimumVotes || 2 * votes[best] < distinctive) return std::nullopt;
  return Shift{static_cast<std::uint32_t>(best), static_cast<std::uint32_t>(footer)};
}

// The right and bottom edges lie outside: an area from x 100 with width 50 holds 149.9 but not
// 150. An unknown pointer position counts as outside.
bool is_inside(const platform::Rect& area, std::optional<platform::Point> point) {
  return point && area.x <= point->x && point->x < area.x + area.width && area.y <= point->y &&
         point->y < area.y + area.height;
}

class StitchLoop {
 public:
  StitchLoop(StitchJob job, StitchDevices& devices) : job_(job), devices_(devices) {}

  std::optional<StitchState> run() {
    if (auto prepared = devices_.prepare_stills(); !prepared) {
      report_error(prepared.error().display());
      return std::nullopt;
    }
    if (job_.stop_requested.load()) return std::nullopt;
    const platform::Point centre{job_.area.x + job_.area.width * 0.5, job_.area.y + job_.area.height * 0.5};
    const std::int32_t step = scroll_step(job_.area.height);
    while (!job_.stop_requested.load()) {
      // Read once per pass, so that a flag flipped during the wait does not change how this pass's
      // still is judged.
      const bool is_automatic = job_.auto_scroll.load();
      if (is_automatic) {
        if (!is_inside(job_.area, devices_.pointer_position())) devices_.warp_pointer(centre);
        // A capture stopped meanwhile never scrolls the page again.
        if (job_.stop_requested.load()) break;
        devices_.post_scroll(centre, step);
        devices_.sleep_for(kAutomaticSettle);
      } else {
        devices_.sleep_for(kManualPause);
      }
      auto frame = devices_.grab_still();
      if (!frame) {
        report_error(frame.error().display());
        break;
      }
      // A frame without pixels has no rows to compare: the grab failed.
      if (frame->width == 0 || frame->height == 0) {
        report_error(std::string(kEmptyFrame));
        break;
      }
      take(*std::move(frame), is_automatic);
    }
    // A member is not moved implicitly on return; without the move the whole canvas would be
    // copied.
    return std::move(state_);
  }

 private:
  // Sorts a still into first, unchanged, scrolled, changed in place or lost. A lost frame leaves
  // the stored fingerprints as they were, so a later still that overlaps the last accepted one can
  // resume the stitching.
  void take(platform::Image frame, bool is_automatic) {
    if (!state_) state_ = new_stitch_state(frame.width, frame.height);
    StitchState& state = *state_;
    const std::size_t frame_bytes = std::size_t{state.frame_height} * state.width * 4;
    if (frame.rgba.size() != frame_bytes) return report(kLost, frame.width, false);
    std::vector<std::uint64_t> fingerprints = row_fingerprints(state, frame.rgba);
    if (!has_previous_) {
      has_previous_ = true;
      state.canvas = frame.rgba;
      state.last_frame = std::move(frame.rgba);
      state.last_rows = std::move(fingerprints);
      return report(kStarting, frame.width, true);
    }
    if (fingerprints == state.last_rows) return unchanged(frame.width, is_automatic);
    if (state.is_full) {
      // Automatic scrolling may have been switched on again since the canvas filled, so it is
      // cleared here too.
      job_.auto_scroll.store(false);
      return report(kFull, frame.width, false);
    }
    if (auto shift = find_shift(state.last_rows, fingerprints)) {
      if (!append(state, frame, *shift)) return report(kFull, frame.width, false);
      // append() reads the pixels, so they are moved out only after it.
      state.last_frame = std::move(frame.rgba);
      state.last_rows = std::move(fingerprints);
      unchanged_frames_ = 0;
      return report(kScrolling, frame.width, true);
    }
    const std::size_t compared = std::min(state.last_rows.size(), fingerprints.size());
    std::size_t same = 0;
    for (std::size_t i = 0; i < compared; ++i) same += state.last_rows[i] == fingerprints[i] ? 1 : 0;
    // At least 70% of the rows must match in place: for a frame of 1000 rows, 700 pass and 699 are
    // lost.
    if (10 * same < std::size_t{7} * state.frame_height) return report(kLost, frame.width, false);
    // The content changed in place: the canvas's bottom takes the new frame's bottom.
    const std::size_t row_bytes = std::size_t{state.width} * 4;
    const std::size_t rows = std::min<std::uint64_t>(state.canvas_rows(), state.frame_height);
    std::copy(frame.rgba.end() - static_cast<std::ptrdiff_t>(rows * row_bytes), frame.rgba.end(),
              state.canvas.end() - static_cast<std::ptrdiff_t>(rows * row_bytes));
    state.last_frame = std::move(frame.rgba);
    state.last_rows = std::move(fingerprints);
    // A redraw in place reveals no new rows, so in an automatic pass it counts towards the end of
    // the page too.
    unchanged(frame.width, is_automatic);
  }

  // Appends the revealed rows, keeping the footer once at the bottom; false when the canvas is full.
  bool append(StitchState& state, const platform::Image& frame, Shift shift) {
    // All or nothing: with a limit of 30000 and 29900 rows, a shift of 100 fits, while 101 adds no
    // row and marks the canvas full.
    if (state.canvas_rows() + shift.rows > state.max_rows) {
      state.is_full = true;
      job_.auto_scroll.store(false);
      return false;
    }
    const std::size_t row_bytes = std::size_t{state.width} * 4;
    const std::size_t footer_bytes = std::size_t{shift.footer} * row_bytes;
    if (state.canvas.size() >= footer_bytes) state.canvas.resize(state.canvas.size() - footer_bytes);
    // With a footer of 50 and a shift of 200, a canvas of 1000 rows is cut to 950 and takes the
    // frame's last 250, giving 1200.
    const std::size_t taken = std::size_t{shift.rows + shift.footer} * row_bytes;
    state.canvas.insert(state.canvas.end(), frame.rgba.end() - static_cast<std::ptrdiff_t>(taken), frame.rgba.end());
    return true;
  }

  // Handles stills without new rows. After an end or a full canvas, manual passes stay silent so
  // that idle does not replace that status.
  void unchanged(std::uint32_t width, bool is_automatic) {
    if (is_automatic) {
      if (++unchanged_frames_ > kUnchangedFramesBeforeEnd) {
        job_.auto_scroll.store(false);
        unchanged_frames_ = 0;
        return report(kEnd, width, false);
      }
      return report(kScrolling, width, false);
    }
    if (last_status_ == kEnd || last_status_ == kFull) return;
    report(kIdle, width, false);
  }

  // Sends the report when `always` or when the status differs from the last one sent.
  void report(std::string_view status, std::uint32_t width, bool always) {
    if (!always && last_status_ == status) return;
    // Tested before last_status_ changes, so that it names only what was really sent.
    if (job_.stop_requested.load()) return;
    last_status_ = std::string(status);
    devices_.report({state_ ? state_->canvas_rows() : 0, width, last_status_, job_.auto_scroll.load(), std::nullopt});
  }

  void report_error(std::string message) {
    if (job_.stop_requested.load()) return;
    devices_.report({0, 0, std::string(kError), false, std::move(message)});
  }

  StitchJob job_;
  StitchDevices& devices_;  // outlives the loop: the thread's owner keeps it
  std::optional<StitchState> state_;
  bool has_previous_ = false;
  std::string last_status_;
  int unchanged_frames_ = 0;
};

}  // namespace

std::optional<StitchState> stitch_scroll_capture(StitchJob job, StitchDevices& devices) {
  return StitchLoop(job, devices).run();
}

}  // namespace vantorix::screenshots
