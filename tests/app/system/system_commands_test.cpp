/*
 * Calls the shell's system commands by name with JSON arguments, as the command harness passes
 * them on, and compares the JSON they answer. The fixture registers SystemServices over fake audio
 * inputs and a fake process launcher, which the tests keep hold of to set devices, to make a
 * launch fail and to see what was started. Answers beginning with "!" are errors.
 */
#include "app/commands/shell_commands.h"
#include "app/startup/application.h"
#include "app/system/system_services.h"
#include "platform/fake/fake_audio_inputs.h"
#include "platform/fake/fake_process_launcher.h"
#include "platform/linux/desktop_settings_application.h"
#include "recording/recorder.h"
#include "support/command_harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantorix::app {
namespace {

using test_support::CommandHarness;
using Device = platform::AudioInputDevice;

// The members at the end have initialisers, so the fakes and the harness exist before the
// constructor body uses them. The settings application is told that gnome-control-center is the
// one program installed.
class SystemCommands : public ::testing::Test {
 protected:
  SystemCommands() {
    harness_.states().manage(SystemServices{
        inputs_, std::make_shared<platform::linux::DesktopSettingsApplication>(
                     launcher_, "GNOME", [](std::string_view program) { return program == "gnome-control-center"; })});
  }
  std::string call(std::string name, std::string arguments = "{}") {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }

  std::shared_ptr<platform::fake::FakeAudioInputs> inputs_ = std::make_shared<platform::fake::FakeAudioInputs>();
  std::shared_ptr<platform::fake::FakeProcessLauncher> launcher_ =
      std::make_shared<platform::fake::FakeProcessLauncher>();
  CommandHarness harness_{commands::shell_commands()};
};

TEST_F(SystemCommands, MicrophonesKeepTheSystemsOrderWithAtMostOneDefault) {
  EXPECT_EQ(call("list_microphones"), "[]") << "no sound server";
  const struct {
    std::vector<Device> devices;
    const char* answer;
  } cases[] = {
      {{{"a", "Desk", true}, {"b", "Headset", true}},
       R"([{"id":"a","name":"Desk","isDefault":true},{"id":"b","name":"Headset","isDefault":false}])"},
      {{{"a", "Desk", false}, {"b", "Headset", false}},
       R"([{"id":"a","name":"Desk","isDefault":false},{"id":"b","name":"Headset","isDefault":false}])"},
      {{{"", "No id", true}, {"b", "", true}, {"c", "USB", true}}, R"([{"id":"c","name":"USB","isDefault":true}])"},
      {{{"alsa_input.usb-\"x\"\\y\x01", "Mic ü", false}},
       R"([{"id":"alsa_input.usb-\"x\"\\y\u0001","name":"Mic ü","isDefault":false}])"},
  };
  for (const auto& c : cases) {
    inputs_->set_devices(c.devices);
    EXPECT_EQ(call("list_microphones"), c.answer);
  }
}

TEST_F(SystemCommands, SoundCaptureIsUnavailableWithItsReasonWhileNoSoundServerAnswers) {
  EXPECT_EQ(call("sound_capture_status"),
            R"j({"available":false,"reason":"No sound server answers (PulseAudio or PipeWire)"})j");
  // An empty list is not the same as no list: until devices are set, the fake behaves as if no
  // sound server were running.
  inputs_->set_devices(std::vector<Device>{});
  EXPECT_EQ(call("sound_capture_status"), R"({"available":true,"reason":null})") << "a server without microphones still answers";
}

TEST_F(SystemCommands, PrivacyPanesOpenTheSettingsOrAreRefused) {
  EXPECT_EQ(call("open_privacy_settings", R"({"pane":"camera"})"), "null");
  EXPECT_EQ(launcher_->started(), (std::vector<std::vector<std::string>>{{"gnome-control-center", "camera"}}));
  // Names must match exactly: other capitals, a trailing space and an empty name are all refused.
  for (const char* pane : {"Screen", "SCREEN", "screen ", "", "privacy"}) {
    EXPECT_EQ(call("open_privacy_settings", std::string(R"({"pane":")") + pane + "\"}"), "!Unknown settings page")
        << pane;
  }
  // Still the one launch from the camera pane above.
  EXPECT_EQ(launcher_->started().size(), 1u) << "nothing starts for an unknown page";
  launcher_->fail_next("Failed to execute child process");
  EXPECT_EQ(call("open_privacy_settings", R"({"pane":"microphone"})"),
            "!Could not open Settings: Failed to execute child process");
}

// The command does not block until the recording ends: it refuses with a message, and the caller
// has to ask again.
TEST_F(SystemCommands, RestartWaitsForTheRecordingToStop) {
  int restarts = 0;
  harness_.application().set_restart_handler([&] { ++restarts; });
  // A new recorder is idle, so the first restart goes through.
  harness_.states().manage(recording::Recorder{});
  EXPECT_EQ(call("restart_app"), "null");
  EXPECT_EQ(restarts, 1);

  // The exception leaves the block while the recorder is locked. Afterwards restart_app refuses as
  // if a recording were running, so a recorder whose holder failed counts as busy.
  try {
    auto held = harness_.states().find<recording::Recorder>()->lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(call("restart_app"), "!Stop the recording first");
  // The refused call must not have reached the handler, so the count stays at 1.
  EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace vantorix::app
