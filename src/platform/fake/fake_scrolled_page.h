#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "platform/image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// A page taller than the viewport that shows it, with a header and a footer that stay where they
// are: between them the viewport shows the page's rows from `offset` on. Every row of header,
// page and footer differs from every other.
struct ScrolledPageLayout {
  std::uint32_t width = 64;
  std::uint32_t page_rows = 600;
  std::uint32_t viewport = 300;
  std::uint32_t header = 0;
  std::uint32_t footer = 0;

  std::uint32_t body() const { return viewport - header - footer; }
  // The offset that shows the page's last row at the bottom of the body.
  std::uint32_t last_offset() const { return page_rows > body() ? page_rows - body() : 0; }
};

// What the viewport shows at `offset` (clamped to the page), as an RGBA image.
Image scrolled_page_view(const ScrolledPageLayout& layout, std::uint32_t offset);
// The whole page as one RGBA picture: the header, every row of the page, the footer.
std::vector<std::uint8_t> scrolled_page_whole(const ScrolledPageLayout& layout);

// The page as a scripted screen: each grab shows the viewport after the page moved by a set
// number of rows (or to the next offset of a script), or by the scroll events it was sent; a
// chosen grab fails.
// Thread-safe: the capture's thread grabs and scrolls while the test reads it.
class FakeScrolledPage {
 public:
  explicit FakeScrolledPage(ScrolledPageLayout layout) : layout_(layout) {}

  const ScrolledPageLayout& layout() const { return layout_; }

  // Script.
  void move_per_grab(std::uint32_t rows);
  // The offset of each grab in turn, from the next grab on; after the last the page stays.
  void set_offsets(std::vector<std::uint32_t> offsets);
  // The grab of this number (from 0) fails with the description.
  void fail_grab(std::size_t number, std::string description);
  // A scroll event of `delta_pixels` (negative: down the page), one row a pixel.
  void scroll(std::int32_t delta_pixels);

  common::Result<Image> grab();

  // Observation.
  std::size_t grabs() const;
  std::uint32_t offset() const;
  std::vector<std::int32_t> scrolls() const;

 private:
  struct State {
    std::uint32_t offset = 0;
    std::uint32_t rows_per_grab = 0;
    std::vector<std::uint32_t> offsets;
    std::size_t next_offset = 0;
    std::optional<std::pair<std::size_t, std::string>> failure;
    std::size_t grabs = 0;
    std::vector<std::int32_t> scrolls;
  };

  const ScrolledPageLayout layout_;
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
