/*
 * Paints a striped page and hands it out one viewport at a time, as grabs of a scrolling screen.
 * The view and the whole page share one row painter, so a row seen in a grab has the same bytes as
 * that row in the whole picture. Scroll events and grabs both move one offset, kept under the lock
 * with the script and the counters.
 */
#include "platform/fake/fake_scrolled_page.h"

#include <algorithm>
#include <utility>

namespace vantorix::platform::fake {
namespace {

// A row that no other row of the page repeats: its number in red and green, a mix of it and the
// column in blue, marked by the part of the page it belongs to.
void paint_row(std::uint8_t* row, std::uint32_t width, std::uint32_t number, std::uint8_t part) {
  for (std::uint32_t x = 0; x < width; ++x) {
    row[x * 4] = static_cast<std::uint8_t>(number);
    row[x * 4 + 1] = static_cast<std::uint8_t>(number >> 8);
    // The part is mixed in so that equal row numbers in header, page and footer still differ. Page
    // row 300 starts with red 44, green 1 and blue 84 ^ 2 = 86.
    row[x * 4 + 2] = static_cast<std::uint8_t>((number * 31 + x) ^ part);
    row[x * 4 + 3] = 255;
  }
}

// Row `r` of the whole page: header, page, footer.
void paint_page_row(std::uint8_t* row, const ScrolledPageLayout& layout, std::uint32_t r) {
  if (r < layout.header) return paint_row(row, layout.width, r, 1);
  if (r < layout.header + layout.page_rows) return paint_row(row, layout.width, r - layout.header, 2);
  paint_row(row, layout.width, r - layout.header - layout.page_rows, 3);
}

}  // namespace

Image scrolled_page_view(const ScrolledPageLayout& layout, std::uint32_t offset) {
  offset = std::min(offset, layout.last_offset());
  Image frame{.width = layout.width, .height = layout.viewport, .rgba = {}};
  frame.rgba.resize(frame.stride() * layout.viewport);
  const std::uint32_t footer_top = layout.viewport - layout.footer;
  for (std::uint32_t r = 0; r < layout.viewport; ++r) {
    // Maps a viewport row to a row of the whole page; only the middle rows take the offset. With a
    // header of 20, a footer of 30, 600 page rows, a viewport of 300 and offset 350, row 269 shows
    // 619, the last page row, and row 270 shows 620, the first footer row.
    const std::uint32_t shown = r < layout.header ? r
                                : r < footer_top  ? r + offset
                                                  : layout.header + layout.page_rows + (r - footer_top);
    paint_page_row(frame.rgba.data() + std::size_t{r} * frame.stride(), layout, shown);
  }
  return frame;
}

std::vector<std::uint8_t> scrolled_page_whole(const ScrolledPageLayout& layout) {
  const std::size_t stride = std::size_t{layout.width} * 4;
  const std::uint32_t rows = layout.header + layout.page_rows + layout.footer;
  std::vector<std::uint8_t> pixels(stride * rows);
  for (std::uint32_t r = 0; r < rows; ++r) paint_page_row(pixels.data() + r * stride, layout, r);
  return pixels;
}

void FakeScrolledPage::move_per_grab(std::uint32_t rows) { state_.lock_ignoring_poison()->rows_per_grab = rows; }

void FakeScrolledPage::set_offsets(std::vector<std::uint32_t> offsets) {
  auto state = state_.lock_ignoring_poison();
  state->offsets = std::move(offsets);
  state->next_offset = 0;
}

void FakeScrolledPage::fail_grab(std::size_t number, std::string description) {
  // Holds one failure at a time: a later call replaces the earlier one.
  state_.lock_ignoring_poison()->failure.emplace(number, std::move(description));
}

void FakeScrolledPage::scroll(std::int32_t delta_pixels) {
  auto state = state_.lock_ignoring_poison();
  state->scrolls.push_back(delta_pixels);
  // Signed 64-bit, so scrolling above the top goes negative and clamps to 0 instead of wrapping:
  // offset 100 with a delta of 150 gives -50, then 0.
  const std::int64_t moved = std::int64_t{state->offset} - delta_pixels;
  state->offset = static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, 0, layout_.last_offset()));
}

common::Result<Image> FakeScrolledPage::grab() {
  std::uint32_t offset = 0;
  {
    auto state = state_.lock_ignoring_poison();
    // A failing grab still counts, but leaves the page and the offset script where they were.
    const std::size_t number = state->grabs++;
    if (state->failure && state->failure->first == number) return common::AppError::message(state->failure->second);
    if (state->next_offset < state->offsets.size()) {
      state->offset = state->offsets[state->next_offset++];
    } else if (number > 0) {
      state->offset += state->rows_per_grab;
    }
    state->offset = std::min(state->offset, layout_.last_offset());
    offset = state->offset;
  }
  // Painted outside the lock, from the copied offset and the constant layout.
  return scrolled_page_view(layout_, offset);
}

std::size_t FakeScrolledPage::grabs() const { return state_.lock_ignoring_poison()->grabs; }
std::uint32_t FakeScrolledPage::offset() const { return state_.lock_ignoring_poison()->offset; }
std::vector<std::int32_t> FakeScrolledPage::scrolls() const { return state_.lock_ignoring_poison()->scrolls; }

}  // namespace vantorix::platform::fake
