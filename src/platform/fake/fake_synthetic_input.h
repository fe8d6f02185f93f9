#pragma once

#include "common/guarded.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_scrolled_page.h"
#include "platform/synthetic_input.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// One scroll event posted to the fake.
struct PostedScroll {
  Point at;
  std::int32_t delta_pixels = 0;

  friend bool operator==(const PostedScroll&, const PostedScroll&) = default;
};

// Input that goes nowhere but to the fake pointer and page it is given, trusted or not as the test
// says, recording what it was asked.
// Thread-safe.
class FakeSyntheticInput final : public SyntheticInput {
 public:
  // Script.
  void set_trusted(bool is_trusted) { state_.lock_ignoring_poison()->is_trusted = is_trusted; }
  // What the prompt answers; it also becomes the trust from then on.
  void set_prompt_answer(bool answer) { state_.lock_ignoring_poison()->prompt_answer = answer; }
  void move_pointer(std::shared_ptr<FakePointer> pointer) {
    state_.lock_ignoring_poison()->pointer = std::move(pointer);
  }
  void scroll_page(std::shared_ptr<FakeScrolledPage> page) { state_.lock_ignoring_poison()->page = std::move(page); }
  void fail_scrolls(std::string description) { state_.lock_ignoring_poison()->scroll_failure = std::move(description); }

  // Observation.
  std::size_t prompts() const { return state_.lock_ignoring_poison()->prompts; }
  std::vector<Point> warps() const { return state_.lock_ignoring_poison()->warps; }
  std::vector<PostedScroll> scrolls() const { return state_.lock_ignoring_poison()->scrolls; }

  bool is_trusted() override { return state_.lock_ignoring_poison()->is_trusted; }
  bool request_trust() override;
  common::Result<void> warp_pointer(Point to) override;
  common::Result<void> post_scroll(Point at, std::int32_t delta_pixels) override;

 private:
  struct State {
    bool is_trusted = true;
    bool prompt_answer = true;
    std::shared_ptr<FakePointer> pointer;
    std::shared_ptr<FakeScrolledPage> page;
    std::optional<std::string> scroll_failure;
    std::size_t prompts = 0;
    std::vector<Point> warps;
    std::vector<PostedScroll> scrolls;
  };
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
