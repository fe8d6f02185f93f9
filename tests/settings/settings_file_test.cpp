/*
 * Checks that a record file outlives the sudden death of the process saving it, and that plain
 * text files are read and written byte for byte. A forked child saves two records in turn over one
 * file and sends a byte through a pipe after each save; the parent counts the bytes, kills the
 * child and reaps it before the file is inspected. Both records differ from the defaults, so a
 * silent reset would show.
 */
#include "settings/settings_file.h"

#include "settings/keystroke_settings.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace vantorix::settings {
namespace {

using test_support::TemporaryFolder;

constexpr KeystrokeSettings kFirst{KeyCapture::All, {KeyTheme::Light, KeySize::Large, KeyPosition::Top}};
constexpr KeystrokeSettings kSecond{KeyCapture::Shortcuts, {KeyTheme::Dark, KeySize::Small, KeyPosition::BottomLeft}};

// A child process saves the two records in turn, without end, and reports each save done; it
// is killed at once after its report, in the middle of one of the following saves.
void kill_during_saves(const std::filesystem::path& file, int saves_before_kill) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    for (int i = 0;; ++i) {
      if (!save_record_file(file, i % 2 == 0 ? kFirst : kSecond)) ::_exit(2);
      const char done = 'x';
      if (::write(report[1], &done, 1) != 1) ::_exit(3);
    }
  }
  ::close(report[1]);
  char done = 0;
  // The parent has closed its own write end, so if the child exits early this read returns 0
  // instead of waiting forever. Each byte received proves one finished save, so the file exists
  // before the kill.
  for (int i = 0; i < saves_before_kill; ++i) ASSERT_EQ(::read(report[0], &done, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(report[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed a save: " << status;
}

TEST(SettingsFile, AKillDuringASaveLeavesTheOldFileOrTheNewOne) {
  TemporaryFolder folder;
  const auto file = folder.path() / kKeystrokeSettingsFileName;
  for (int round = 1; round <= 12; ++round) {
    kill_during_saves(file, round);
    const auto text = read_text_file(file);
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == json::to_pretty(kFirst) || *text == json::to_pretty(kSecond)) << *text;
    EXPECT_NE(load_keystroke_settings_file(file), KeystrokeSettings{}) << "never reset to the defaults";
  }
  ASSERT_TRUE(save_record_file(file, kFirst)) << "a left-over temporary file is no obstacle";
  EXPECT_EQ(load_keystroke_settings_file(file), kFirst);
}

TEST(SettingsFile, ReadTextFileRefusesWhatIsNotAReadableFile) {
  TemporaryFolder folder;
  EXPECT_EQ(read_text_file(folder.path() / "missing.json"), std::nullopt);
  EXPECT_EQ(read_text_file(folder.path()), std::nullopt);
  // The explicit length 3 keeps the zero byte, at which a plain C string would end. The folder a
  // does not exist yet and is made by the write.
  ASSERT_TRUE(write_text_file(folder.path() / "a" / "b.json", std::string("x\0y", 3)));
  EXPECT_EQ(read_text_file(folder.path() / "a" / "b.json"), std::string("x\0y", 3));
}

}  // namespace
}  // namespace vantorix::settings
