/*
 * Checks that the screen permission counts as granted either through the desktop's grant or
 * through a listing that still shows a display, and that a request passes on the answer it got.
 */
#include "recording/screen_permission.h"

#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantorix::recording {
namespace {

using platform::fake::FakeScreenCapture;

enum class Listing { TwoDisplays, NoDisplay, Fails };

TEST(ScreenPermission, GrantedOrStillAbleToListADisplay) {
  struct Row {
    bool has_access;
    Listing listing;
    bool expected;
  };
  // The first row shows that a grant is enough although the listing fails; without it, an empty
  // listing and a failed one both count as refused.
  const Row rows[] = {
      {true, Listing::Fails, true},
      {false, Listing::TwoDisplays, true},
      {false, Listing::NoDisplay, false},
      {false, Listing::Fails, false},
  };
  for (const auto& row : rows) {
    // A fresh fake for each row, so calls() holds only what this row asked for.
    FakeScreenCapture capture;
    platform::fake::FakePointer pointer;
    capture.set_capture_access(row.has_access);
    platform::DisplayInfo display{.id = 3, .bounds = {0, 0, 800, 600}, .pixel_scale = 1};
    switch (row.listing) {
      case Listing::TwoDisplays: capture.set_content({.displays = {display, display}}); break;
      case Listing::NoDisplay: capture.set_content({}); break;
      case Listing::Fails: capture.fail_content("refused"); break;
    }
    EXPECT_EQ(screen_permission(capture, pointer), row.expected) << static_cast<int>(row.listing);
    const auto calls = capture.calls();
    const bool asked_for_content = std::count(calls.begin(), calls.end(), "shareable_content") > 0;
    EXPECT_EQ(asked_for_content, !row.has_access) << "the displays are listed only without the grant";
  }
}

TEST(ScreenPermission, RequestRepliesWhatTheDesktopAnswered) {
  FakeScreenCapture capture;
  // Refusing again after a yes shows that an earlier answer is not kept.
  for (bool answer : {false, true, false}) {
    capture.set_request_answer(answer);
    EXPECT_EQ(request_screen_permission(capture), answer);
  }
}

}  // namespace
}  // namespace vantorix::recording
