// Window sources on a real Wayland desktop: with its portal (the wlroots backend), which shares
// displays only, the window list and a window recording say so; with a stand-in portal that shares
// windows, the list offers the portal's chooser and a window recording asks it for a window.
#include "platform/linux/portal_screen_capture.h"

#include "recording/pickers/window_list.h"
#include "support/screen_cast_portal_stand_in.h"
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

TEST(PortalWindowSource, APortalThatSharesWindowsIsAskedForOneWhenTheRecordingStarts) {
  if (auto missing = WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
  WaylandDesktop desktop;  // the displays; the portal is the stand-in's
  ASSERT_EQ(desktop.start({.width = 1280, .height = 720}), "");
  test_support::ScreenCastPortalStandIn portal;
  ASSERT_EQ(portal.start({.source_types = kSourceMonitor | kSourceWindow, .start_response = 1}), "");
  test_support::TemporaryFolder folder;
  PortalScreenCapture capture(folder.path() / "token", std::make_shared<PortalPointer>());

  // One entry for the chooser, listed without a preview: listing opens no dialog.
  auto listed = recording::enumerate_windows_with_previews(
      capture, recording::WindowPreviewsDir{folder.path() / std::string(recording::kWindowPreviewsFolderName)});
  ASSERT_TRUE(listed.has_value()) << listed.error().display();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0], (recording::WindowEntry{.id = kWindowChosenAtStart,
                                                   .title = "Choose a window…",
                                                   .app_name = "Window",
                                                   .width = 1280,
                                                   .height = 720,
                                                   .thumbnail = std::nullopt}));
  EXPECT_EQ(portal.starts(), 0);

  // The recording asks the portal for one window, not the display's kept permission; the person
  // cancels the chooser here.
  auto filter = capture.window_filter({.window_id = kWindowChosenAtStart});
  ASSERT_TRUE(filter.has_value()) << filter.error().display();
  auto stream = capture.create_stream(*filter, {.width = 1280, .height = 720, .max_frames_per_second = 30});
  ASSERT_FALSE(stream.has_value());
  EXPECT_NE(stream.error().description.find("declined"), std::string::npos) << stream.error().description;
  const auto selections = portal.selections();
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0].types, kSourceWindow);
  EXPECT_FALSE(selections[0].has_restore_token);
  EXPECT_EQ(portal.starts(), 1);
}

}  // namespace
}  // namespace vantorix::platform::linux
