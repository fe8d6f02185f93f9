#include "platform/linux/atspi_accessibility.h"

#include "platform/linux/atspi_focus.h"

#include "sop/steps/step_target.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWindowVariable = "VANTORIX_ATSPI_TEST_WINDOW";
constexpr std::chrono::milliseconds kReply{1000};

// The centre of each widget in screen points, as the window reports them once it is drawn.
using Centres = std::map<std::string, Point>;

// The GTK 3 window the real accessibility tree is read from: a button, a labelled entry, a password
// entry and a check box. Runs only as the child process the test below starts; it writes each
// widget's centre to descriptor 3, then serves its tree until it is ended.
TEST(AtspiTestWindow, Serve) {
  if (std::getenv(kWindowVariable) == nullptr) GTEST_SKIP() << "the window of AtspiAccessibility's test";
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Form");
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 240);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkWidget* button = gtk_button_new_with_label("Save");
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  GtkWidget* label = gtk_label_new("Name:");
  GtkWidget* entry = gtk_entry_new();
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
  gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), entry, TRUE, TRUE, 0);
  GtkWidget* password = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(password), FALSE);
  gtk_entry_set_placeholder_text(GTK_ENTRY(password), "Password");
  GtkWidget* check = gtk_check_button_new_with_label("Remember me");
  for (GtkWidget* child : {button, row, password, check}) gtk_box_pack_start(GTK_BOX(box), child, FALSE, FALSE, 0);
  gtk_widget_show_all(window);
  const std::map<std::string, GtkWidget*> widgets = {
      {"button", button}, {"entry", entry}, {"password", password}, {"check", check}};
  g_timeout_add(
      500,
      +[](gpointer data) -> gboolean {
        const auto* named = static_cast<const std::map<std::string, GtkWidget*>*>(data);
        std::string report;
        for (const auto& [name, widget] : *named) {
          gint x = 0;
          gint y = 0;
          gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
          GtkAllocation allocation;
          gtk_widget_get_allocation(widget, &allocation);
          report += name + " " + std::to_string(x + allocation.x + allocation.width / 2) + " " +
                    std::to_string(y + allocation.y + allocation.height / 2) + "\n";
        }
        report += "end\n";
        (void)!write(3, report.data(), report.size());
        return G_SOURCE_REMOVE;
      },
      const_cast<std::map<std::string, GtkWidget*>*>(&widgets));
  gtk_main();
}

class AtspiAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef VANTORIX_SANITIZED
    GTEST_SKIP() << "GTK is not built for the sanitizers";
#endif
    if (std::getenv(kWindowVariable) != nullptr) GTEST_SKIP();
    for (const char* program : {"Xvfb", "dbus-daemon", "xdotool"}) {
      if (!test_support::find_program(program)) GTEST_SKIP() << "needs " << program;
    }
    if (access("/usr/libexec/at-spi-bus-launcher", X_OK) != 0) GTEST_SKIP() << "needs at-spi2-core";
    // The accessibility bus keeps its socket and settings under the runtime folder: a folder of
    // this test's own keeps tests that run side by side off each other's buses.
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    ASSERT_EQ(display_.start(*test_support::find_program("Xvfb"), 640, 480), "");
    int address[2];
    ASSERT_EQ(pipe(address), 0);
    ASSERT_TRUE(bus_.start({*test_support::find_program("dbus-daemon"), "--session", "--nofork", "--print-address=3"},
                           address[1]));
    close(address[1]);
    const std::string bus_address = read_line(address[0]);
    close(address[0]);
    ASSERT_FALSE(bus_address.empty());
    // This process and the window both talk to the private session bus and the private display.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), 1);
    setenv("DISPLAY", display_.display_name().c_str(), 1);
    setenv("NO_AT_BRIDGE", "0", 1);
    ASSERT_TRUE(accessibility_.request_allowed()) << "the accessibility bus did not start";
    focus_.start();

    int centres[2];
    ASSERT_EQ(pipe(centres), 0);
    setenv(kWindowVariable, "1", 1);
    const bool started = window_.start({"/proc/self/exe", "--gtest_filter=AtspiTestWindow.Serve"}, centres[1]);
    unsetenv(kWindowVariable);
    close(centres[1]);
    ASSERT_TRUE(started);
    std::istringstream lines(read_until_end(centres[0]));
    close(centres[0]);
    std::string name;
    double x = 0;
    double y = 0;
    while (lines >> name && name != "end" && lines >> x >> y) centres_[name] = Point{x, y};
    ASSERT_EQ(centres_.size(), 4u) << "the window did not report its widgets";
  }

  static std::string read_line(int descriptor) {
    std::string line;
    char c = 0;
    while (read(descriptor, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  static std::string read_until_end(int descriptor) {
    std::string text;
    char chunk[256];
    while (text.find("end\n") == std::string::npos) {
      const ssize_t got = read(descriptor, chunk, sizeof chunk);
      if (got <= 0) break;
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
  }

  // The target of the element at a widget's centre, waited for while the tree is being published.
  std::optional<sop::StepTarget> target_at(const std::string& widget) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (auto element = accessibility_.element_at(centres_.at(widget), kReply)) {
        last_ = element;
        return sop::resolve_step_target(element->chain);
      }
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }

  // Clicks into a widget, as the user would, and waits until the focus follower heard of it.
  std::optional<AccessibleElement> focus_by_click(const std::string& widget, FocusedField field) {
    const Point at = centres_.at(widget);
    (void)test_support::output_of("xdotool mousemove " + std::to_string(static_cast<int>(at.x)) + " " +
                                  std::to_string(static_cast<int>(at.y)) + " click 1");
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (focus_.focused_field() == field) {
        if (auto element = accessibility_.focused_element(kReply)) return element;
      }
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }

  test_support::TemporaryFolder runtime_;  // outlives the bus and the window that use it
  test_support::XvfbServer display_;
  test_support::ChildProcess bus_;
  test_support::ChildProcess window_;
  AtspiAccessibility accessibility_;
  AtspiFocus focus_;  // as the key listener follows it
  Centres centres_;
  std::optional<AccessibleElement> last_;
};

TEST_F(AtspiAccessibilityTest, TheRealTreeNamesWhatWasClickedAndMarksThePasswordSecure) {
  auto button = target_at("button");
  ASSERT_TRUE(button) << "no element under the button";
  EXPECT_EQ(button->role, "AXButton");
  EXPECT_EQ(button->label, "Save");
  EXPECT_TRUE(button->frame_valid);
  EXPECT_EQ(last_->window_title, "Form");
  EXPECT_NE(last_->process_id, 0);

  auto entry = target_at("entry");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->role, "AXTextField");
  EXPECT_EQ(entry->label, "Name") << "the label the entry is labelled by, its colon removed";

  auto password = target_at("password");
  ASSERT_TRUE(password);
  EXPECT_EQ(password->role, "AXSecureTextField");
  EXPECT_TRUE(password->secure);
  EXPECT_EQ(password->label, "Password") << "its placeholder";

  auto check = target_at("check");
  ASSERT_TRUE(check);
  EXPECT_EQ(check->role, "AXCheckBox");
  EXPECT_EQ(check->label, "Remember me");
  EXPECT_EQ(check->checked, sop::CheckedState::Unchecked);
}

// The desktop's accessibility switch off (its default where nothing turned it on) leaves the bus
// running, and the GTK and WebKitGTK windows on it still publish their trees.
TEST_F(AtspiAccessibilityTest, ARunningBusCountsAsOnWhateverTheDesktopsSwitchSays) {
  ASSERT_EQ(std::system("dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus "
                        "org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled "
                        "variant:boolean:false >/dev/null"),
            0);
  EXPECT_TRUE(accessibility_.is_allowed());
  auto button = target_at("button");
  ASSERT_TRUE(button) << "the tree is read with the switch off";
  EXPECT_EQ(button->label, "Save");
}

TEST_F(AtspiAccessibilityTest, TheFocusEventsTellAPasswordFieldFromAnEntry) {
  auto password = focus_by_click("password", FocusedField::Password);
  ASSERT_TRUE(password) << "no focus event named the password entry";
  auto secure = sop::resolve_step_target(password->chain);
  ASSERT_TRUE(secure);
  EXPECT_EQ(secure->role, "AXSecureTextField");
  EXPECT_TRUE(secure->secure);
  EXPECT_EQ(password->window_title, "Form");

  auto entry = focus_by_click("entry", FocusedField::Text);
  ASSERT_TRUE(entry) << "no focus event named the entry";
  auto field = sop::resolve_step_target(entry->chain);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->role, "AXTextField");
  EXPECT_EQ(field->label, "Name");
  EXPECT_FALSE(field->secure);
}

TEST_F(AtspiAccessibilityTest, AnApplicationThatDoesNotAnswerGivesNoElementWithinTheReplyTime) {
  ASSERT_TRUE(target_at("button")) << "the tree is published";
  ASSERT_TRUE(window_.signal(SIGSTOP));
  const auto asked = std::chrono::steady_clock::now();
  const auto element = accessibility_.element_at(centres_.at("button"), 250ms);
  const auto waited = std::chrono::steady_clock::now() - asked;
  ASSERT_TRUE(window_.signal(SIGCONT));
  EXPECT_FALSE(element);
  EXPECT_LT(waited, 1500ms) << "each question gives up after the reply time";
}

}  // namespace
}  // namespace vantorix::platform::linux
