/*
 * Checks which settings program and page are chosen for a privacy pane on each desktop, and that
 * the choice is started through the launcher. A pane, a desktop name and a lookup of installed
 * programs give an argument list or nothing. The first test compares these lists in a table; the
 * second sends one through a fake launcher that records what was started and can be told to fail.
 */
#include "platform/linux/desktop_settings_application.h"

#include "platform/fake/fake_process_launcher.h"

#include <gtest/gtest.h>

#include <set>

namespace vantorix::platform::linux {
namespace {

using Argv = std::vector<std::string>;

// The returned lookup owns its set, so it may outlive the call. The std::less<> comparator lets
// contains() take a string_view without building a string.
ProgramLookup installed(std::set<std::string, std::less<>> programs) {
  return [programs = std::move(programs)](std::string_view program) { return programs.contains(program); };
}

TEST(DesktopSettingsApplication, OpensTheNearestPageOfTheDesktopsOwnApplication) {
  const auto everything = installed({"gnome-control-center", "systemsettings", "xfce4-settings-manager",
                                     "xfce4-keyboard-settings", "xfce4-accessibility-settings"});
  struct Case {
    PrivacyPane pane;
    const char* desktops;
    Argv argv;
  };
  // The "ubuntu:GNOME" row shows that a desktop name is found inside a colon-separated list. KDE
  // has no camera page here, so its application opens without one, and with an empty desktop name
  // GNOME's application is chosen.
  const Case cases[] = {
      {PrivacyPane::Camera, "GNOME", {"gnome-control-center", "camera"}},
      {PrivacyPane::Microphone, "ubuntu:GNOME", {"gnome-control-center", "microphone"}},
      {PrivacyPane::Screen, "GNOME", {"gnome-control-center", "sharing"}},
      {PrivacyPane::Input, "GNOME", {"gnome-control-center", "keyboard"}},
      {PrivacyPane::Accessibility, "GNOME", {"gnome-control-center", "universal-access"}},
      {PrivacyPane::Microphone, "KDE", {"systemsettings", "kcm_pulseaudio"}},
      {PrivacyPane::Camera, "KDE", {"systemsettings"}},
      {PrivacyPane::Input, "XFCE", {"xfce4-keyboard-settings"}},
      {PrivacyPane::Camera, "XFCE", {"xfce4-settings-manager"}},
      {PrivacyPane::Camera, "", {"gnome-control-center", "camera"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings_command(c.pane, c.desktops, everything), c.argv) << c.desktops;
  }
  EXPECT_EQ(settings_command(PrivacyPane::Input, "GNOME", installed({"systemsettings"})),
            (Argv{"systemsettings", "kcm_keyboard"}))
      << "another desktop's application when the own one is missing";
  EXPECT_EQ(settings_command(PrivacyPane::Camera, "KDE", installed({})), std::nullopt);
}

TEST(DesktopSettingsApplication, StartsThroughTheLauncherAndSaysWhenNothingCanStart) {
  auto launcher = std::make_shared<fake::FakeProcessLauncher>();
  DesktopSettingsApplication present(launcher, "GNOME", installed({"gnome-control-center"}));
  EXPECT_TRUE(present.open(PrivacyPane::Camera));
  EXPECT_EQ(launcher->started(), (std::vector<Argv>{{"gnome-control-center", "camera"}}));
  launcher->fail_next("Failed to execute child process");
  EXPECT_EQ(present.open(PrivacyPane::Camera).error().display(), "Failed to execute child process");

  DesktopSettingsApplication absent(launcher, "GNOME", installed({}));
  EXPECT_EQ(absent.open(PrivacyPane::Camera).error().display(), "no settings application is installed");
}

}  // namespace
}  // namespace vantorix::platform::linux
