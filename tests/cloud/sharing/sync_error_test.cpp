/*
 * Checks how describe_sync_error words a backend failure: a missing public function, a missing
 * video and a refused edit each become advice, while other text, the empty one included, comes
 * back unchanged.
 */
#include "cloud/sharing/sync/sync_error.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::cloud {
namespace {

TEST(SyncError, WordsWhatThePersonCanDoAboutTheBackendsText) {
  const std::string site =
      "This Vantorix site can't take updates from the desktop app yet. Use Share to upload it as a new video.";
  const std::string gone =
      "That Vantorix video is gone, or you can't change it from this account. Use Share to upload it as a new video.";
  // The bare "not authorized" stays as it is, although the longer "Uncaught: Not authorized to
  // edit this video" is reworded.
  const struct {
    std::string text;
    std::string sentence;
  } rows[] = {
      {"[Request ID: 1] Server Error Could not find public function for 'desktopSync:status'", site},
      {"Video not found", gone},
      {"Uncaught: Not authorized to edit this video", gone},
      {"not authorized", "not authorized"},
      {"Quota reached", "Quota reached"},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(describe_sync_error(row.text), row.sentence) << row.text;
}

}  // namespace
}  // namespace vantorix::cloud
