/*
 * Tests the text of the desktop entry and the edit of the default-handler list as plain string
 * functions, then the install step that writes both into a user's folders. The string tests need
 * nothing from the system. The last test installs twice into a temporary home and asks xdg-mime
 * for the result, so it is skipped where that tool isn't found.
 */
#include "app/desktop/scheme_handler_entry.h"

#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::app::desktop {
namespace {

namespace fs = std::filesystem;

TEST(SchemeHandlerEntry, QuotesTheExecutableAsDesktopEntriesRequire) {
  const std::string entry = scheme_handler_entry("/opt/My Apps/vantorix");
  EXPECT_NE(entry.find("\nExec=\"/opt/My Apps/vantorix\" %u\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/vantorix;\n"), std::string::npos);
  // Two layers of escaping add up here. A quote or dollar sign gets a backslash for the quoted
  // argument, and that backslash is doubled because the value is itself an escaped string. So `"`
  // becomes `\\"`, a single backslash becomes four, and `%` is doubled so that it isn't read as a
  // field code like `%u`.
  EXPECT_NE(scheme_handler_entry(R"(/x/a"b$c\d%e)").find(R"(Exec="/x/a\\"b\\$c\\\\d%%e" %u)"), std::string::npos)
      << scheme_handler_entry(R"(/x/a"b$c\d%e)");
}

TEST(SchemeHandlerEntry, SetsTheDefaultAndKeepsEveryOtherLine) {
  struct Case {
    std::string before;
    std::string after;
  };
  const std::string mine = "x-scheme-handler/vantorix=vantorix.desktop\n";
  // An absent section is appended, after a blank line if there is text before it. An old default
  // for the scheme is replaced, and a section followed by another gets the line at its own end,
  // before the next header.
  const std::vector<Case> cases = {
      {"", "[Default Applications]\n" + mine},
      {"[Added Associations]\ntext/html=firefox.desktop;\n",
       "[Added Associations]\ntext/html=firefox.desktop;\n\n[Default Applications]\n" + mine},
      {"[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/vantorix=old.desktop\n",
       "[Default Applications]\ntext/html=firefox.desktop\n" + mine},
      {"[Default Applications]\ntext/html=a.desktop\n[Removed Associations]\nimage/png=b.desktop\n",
       "[Default Applications]\ntext/html=a.desktop\n" + mine + "[Removed Associations]\nimage/png=b.desktop\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_default_handler(c.before), c.after) << c.before;
}

// The desktop's own tool finds the entry as the scheme's default, in the test's folders.
TEST(SchemeHandlerEntry, XdgMimeNamesTheEntry) {
  auto xdg_mime = test_support::find_program("xdg-mime");
  if (!xdg_mime) GTEST_SKIP() << "xdg-utils is needed";
  test_support::TemporaryHome home;
  // xdg-mime chooses its way of looking things up by the desktop it detects from such variables,
  // so the session that runs the tests must not show through.
  home.set_variable("XDG_CURRENT_DESKTOP", std::nullopt);
  home.set_variable("DESKTOP_SESSION", std::nullopt);
  const fs::path mimeapps = home.config_home() / "mimeapps.list";
  fs::create_directories(home.config_home());
  // This association is there before the install, so the last check can tell an edited list from
  // an overwritten one.
  test_support::write_file_text(mimeapps, "[Added Associations]\ntext/html=firefox.desktop;\n");
  ASSERT_TRUE(install_scheme_handler("/opt/vantorix/vantorix", home.data_home(), home.config_home()));
  // Taken between the two installs: the times match only if the second one doesn't rewrite the
  // entry.
  const auto entry_time = fs::last_write_time(home.data_home() / "applications" / "vantorix.desktop");
  ASSERT_TRUE(install_scheme_handler("/opt/vantorix/vantorix", home.data_home(), home.config_home()));
  EXPECT_EQ(fs::last_write_time(home.data_home() / "applications" / "vantorix.desktop"), entry_time)
      << "an entry that is current is left alone";

  // The stream comes from popen, so it has to be closed with pclose, which also waits for the
  // child. The pointer does this even when an ASSERT leaves the test early.
  std::unique_ptr<FILE, int (*)(FILE*)> query(
      ::popen((*xdg_mime + " query default x-scheme-handler/vantorix").c_str(), "r"), ::pclose);
  ASSERT_TRUE(query);
  char answer[256] = {};
  ASSERT_NE(std::fgets(answer, sizeof answer, query.get()), nullptr);
  EXPECT_EQ(std::string(answer), "vantorix.desktop\n");
  EXPECT_NE(test_support::read_file_text(mimeapps).find("text/html=firefox.desktop;"), std::string::npos);
}

}  // namespace
}  // namespace vantorix::app::desktop
