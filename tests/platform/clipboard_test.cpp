#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorix::platform {
namespace {

TEST(Clipboard, FileAddressesEncodeEverythingThatCouldBreakTheList) {
  // Escapes stand for UTF-8 bytes, so é becomes the two escapes %C3%A9. A raw newline would split
  // an entry, and a bare % would read as the start of an escape.
  const std::pair<const char*, const char*> rows[] = {
      {"/home/ann/Videos/Vantorix/a.vantorix/exports/Demo.mp4",
       "file:///home/ann/Videos/Vantorix/a.vantorix/exports/Demo.mp4\r\n"},
      {"/tmp/My Demo.mp4", "file:///tmp/My%20Demo.mp4\r\n"},
      {"/tmp/say \"hi\".gif", "file:///tmp/say%20%22hi%22.gif\r\n"},
      {"/tmp/it's \\ $(x)", "file:///tmp/it%27s%20%5C%20%24%28x%29\r\n"},
      {"/tmp/two\nlines%", "file:///tmp/two%0Alines%25\r\n"},
      {"/tmp/é.mp4", "file:///tmp/%C3%A9.mp4\r\n"},
  };
  for (const auto& [path, list] : rows) {
    const std::vector<std::filesystem::path> files{path};
    EXPECT_EQ(file_uri_list(files), list) << path;
  }
  const std::vector<std::filesystem::path> two{"/a", "/b"};
  EXPECT_EQ(file_uri_list(two), "file:///a\r\nfile:///b\r\n");
}

}  // namespace
}  // namespace vantorix::platform
