/*
 * Checks the input listing twice: against a private PulseAudio server, for the ids, names and
 * default mark in its snapshot, and against a socket path where no server listens, for the absence
 * of one.
 */
#include "platform/linux/pulse_audio_inputs.h"

#include "support/child_process.h"
#include "support/pulse_server.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantorix::platform::linux {
namespace {

TEST(PulseAudioInputs, ListsTheServersSourcesWithoutMonitorsAndMarksItsDefault) {
  auto pulseaudio = test_support::find_program("pulseaudio");
  if (!pulseaudio) GTEST_SKIP() << "pulseaudio is not installed; this test needs a private server";
  test_support::PulseServer server;
  ASSERT_EQ(server.start(*pulseaudio), "");

  auto devices = PulseAudioInputs(server.address()).snapshot();
  ASSERT_TRUE(devices.has_value());
  std::vector<std::string> ids;
  for (const auto& device : *devices) {
    ids.push_back(device.id);
    EXPECT_FALSE(device.name.empty()) << device.id;
  }
  // Compares the whole list, so a change of order fails as surely as an extra monitor source.
  EXPECT_EQ(ids, (std::vector<std::string>{"tone", "music"})) << "the speakers' monitor is no microphone";
  EXPECT_EQ(std::ranges::count_if(*devices, &AudioInputDevice::is_default), 1);
}

TEST(PulseAudioInputs, NoServerGivesNoSnapshot) {
  EXPECT_FALSE(PulseAudioInputs("unix:/nonexistent/vantorix/native").snapshot().has_value());
}

}  // namespace
}  // namespace vantorix::platform::linux
