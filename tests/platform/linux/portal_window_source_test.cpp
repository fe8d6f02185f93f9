// Window sources on a real Wayland desktop whose portal (the wlroots backend) shares displays only:
// the window list and a window recording say so, and no chooser is shown for it.
#include "platform/linux/portal_screen_capture.h"

#include "support/temporary_folder.h"
#include "support/wayland_desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantorix::platform::linux {
namespace {

using test_support::WaylandDesktop;

TEST(PortalWindowSource, APortalThatSharesNoWindowsSaysSoForTheListAndTheRecording) {
  if (auto missing = WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
  WaylandDesktop desktop;
  ASSERT_EQ(desktop.start({.width = 1280, .height = 720}), "");
  test_support::TemporaryFolder folder;
  PortalScreenCapture capture(folder.path() / "token", std::make_shared<PortalPointer>());

  auto content = capture.shareable_content();
  ASSERT_TRUE(content.has_value()) << content.error().display();
  EXPECT_EQ(content->displays.size(), 1u);
  EXPECT_TRUE(content->windows.empty());
  EXPECT_EQ(content->windows_refusal,
            "Wayland lets no application list other applications' windows, and the desktop's screen-sharing "
            "portal cannot share single windows; record a display or an area of it instead");

  // A window chosen in the portal's chooser, as a stored choice may still ask for it.
  auto filter = capture.window_filter({.window_id = kWindowChosenAtStart});
  ASSERT_TRUE(filter.has_value()) << filter.error().display();
  auto stream = capture.create_stream(*filter, {.width = 1280, .height = 720, .max_frames_per_second = 30});
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().failure, StreamFailure::Stream);
  EXPECT_EQ(stream.error().description, kNoWindowSharing);
  EXPECT_EQ(desktop.chooser_runs(), 0);

  // Any other window id is no window a Wayland desktop lets us name.
  EXPECT_FALSE(capture.window_filter({.window_id = 4711}).has_value());
}

TEST(PortalWindowSource, WithoutASessionBusTheListSaysWhy) {
  if (auto missing = WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
  WaylandDesktop desktop;
  ASSERT_EQ(desktop.start({.width = 1280, .height = 720}), "");
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);  // put back when the desktop stops
  test_support::TemporaryFolder folder;
  PortalScreenCapture capture(folder.path() / "token", std::make_shared<PortalPointer>());
  auto content = capture.shareable_content();
  ASSERT_TRUE(content.has_value()) << content.error().display();
  EXPECT_TRUE(content->windows.empty());
  EXPECT_NE(content->windows_refusal.find("bus"), std::string::npos) << content->windows_refusal;
}

}  // namespace
}  // namespace vantorix::platform::linux
