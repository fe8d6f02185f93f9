// The application on a display (no --headless): its windows are X11 windows with WebKitGTK
// views, checked from outside as a person's desktop would see them.
#include "common/json/json.h"
#include "platform/linux/xcb_handles.h"
#include "support/application_process.h"
#include "support/build_paths.h"
#include "support/child_process.h"
#include "support/cloud_stand_in.h"
#include "support/file_text.h"
#include "support/temporary_home.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::app {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using platform::linux::ConnectionHandle;
using platform::linux::Reply;

constexpr auto kDeadline = 60s;

// Whether `done` became true before the deadline, asking every 100 ms.
bool eventually(const std::function<bool()>& done, std::chrono::seconds deadline = kDeadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

// What a program printed on its standard output, and whether it succeeded.
std::optional<std::string> output_of(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return std::nullopt;
  std::string text;
  char chunk[4096];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe.get())) text.append(chunk, got);
  return text;
}

// The desktop the application starts on.
struct Desktop {
  bool has_window_manager = false;
  bool has_compositor = true;
  // GDK_SCALE: every point of the interface is this many pixels.
  int scale = 1;
  int screen_width = 1920;
  int screen_height = 1200;
};

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef VANTORIX_SANITIZED
    GTEST_SKIP() << "GTK and WebKitGTK do not run under the sanitizers";
#endif
    auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb || !test_support::find_program("xwininfo") || !test_support::find_program("xprop")) {
      GTEST_SKIP() << "Xvfb and x11-utils are needed for the desktop host tests";
    }
    ASSERT_EQ(server_.start(*xvfb, desktop_.screen_width, desktop_.screen_height), "");
    home_.set_variable("DISPLAY", server_.display_name());
    home_.set_variable("VANTORIX_UI_PORT", "0");
    home_.set_variable("WAYLAND_DISPLAY", std::nullopt);
    home_.set_variable("GDK_SCALE", desktop_.scale == 1 ? std::nullopt : std::optional(std::to_string(desktop_.scale)));
    connection_.reset(xcb_connect(server_.display_name().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(connection_.get()), 0);
    if (desktop_.has_window_manager) {
      auto openbox = test_support::find_program("openbox");
      if (!openbox) GTEST_SKIP() << "openbox is needed for the tests with a window manager";
      ASSERT_TRUE(window_manager_.start({*openbox}));
      ASSERT_TRUE(eventually([&] { return owns_selection("WM_S0"); }, 20s)) << "openbox never managed the screen";
    }
    // A compositing manager gives windows with an alpha channel their transparency. The
    // application is started once it runs, so its first windows see it.
    if (auto xcompmgr = test_support::find_program("xcompmgr"); xcompmgr && desktop_.has_compositor) {
      ASSERT_TRUE(compositor_.start({*xcompmgr}));
      ASSERT_TRUE(eventually([&] { return owns_selection("_NET_WM_CM_S0"); }, 20s)) << "xcompmgr never started";
    }
    // The web application's address is a stand-in's, so that whatever reaches for it is seen.
    const fs::path data = home_.data_home() / "com.vantorix.desktop";
    fs::create_directories(data);
    test_support::write_file_text(data / "settings.json",
                                  R"({"webUrl":")" + cloud_.url() + R"(","convexUrl":")" + cloud_.url() + R"("})");
    log_ = home_.home() / "host.log";
    output_ = home_.home() / "stdout.txt";
    // Through a shell only to send its standard output to a file; exec keeps the process one.
    ASSERT_TRUE(application_.start({"/bin/sh", "-c", R"(exec "$0" --host-log "$1" > "$2")",
                                    test_support::built_executable(), log_.string(), output_.string()}));
  }

  bool owns_selection(const char* name) {
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_.get(), xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!atom) return false;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_.get(), xcb_get_selection_owner(connection_.get(), atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
  }

  std::string log_text() const { return test_support::read_file_text(log_); }
  bool log_has(const std::string& piece) const { return log_text().find(piece) != std::string::npos; }

  // xwininfo's report of the window with this title, empty while there is none. Of several
  // (GTK keeps small unmapped windows of the application's name) the one on screen.
  std::string window_info(const std::string& title) {
    const std::string display = "DISPLAY=" + server_.display_name();
    const std::string tree = output_of(display + " xwininfo -root -tree 2>/dev/null").value_or("");
    std::string first;
    const std::string quoted = " \"" + title + "\": (";
    for (std::size_t at = tree.find(quoted); at != std::string::npos; at = tree.find(quoted, at + 1)) {
      const std::size_t line = tree.rfind('\n', at) + 1;
      const std::string id = tree.substr(tree.find_first_not_of(' ', line), at - tree.find_first_not_of(' ', line));
      std::string info = output_of(display + " xwininfo -id " + id + " 2>/dev/null").value_or("");
      if (field(info, "Map State: ") == "IsViewable") return info;
      if (first.empty()) first = std::move(info);
    }
    return first;
  }

  std::string xprop(const std::string& window_id, const std::string& property) {
    return output_of("DISPLAY=" + server_.display_name() + " xprop -id " + window_id + " " + property).value_or("");
  }

  static std::string field(const std::string& info, const std::string& name) {
    const auto at = info.find(name);
    if (at == std::string::npos) return {};
    const auto start = at + name.size();
    return info.substr(start, info.find('\n', start) - start);
  }

  // The root window's pixels as 0xRRGGBB, row by row.
  std::vector<std::uint32_t> screen_pixels(std::uint16_t& width, std::uint16_t& height) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data;
    width = screen->width_in_pixels;
    height = screen->height_in_pixels;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection_.get(),
        xcb_get_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, width, height, ~0u), nullptr));
    std::vector<std::uint32_t> pixels;
    if (!image) return pixels;
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    pixels.assign(data, data + static_cast<std::size_t>(width) * height);
    for (auto& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }

  // Sends the window manager's close request (WM_DELETE_WINDOW), as a title bar's close button does.
  void request_close(xcb_window_t window) {
    const auto atom = [&](const char* name) {
      Reply<xcb_intern_atom_reply_t> answer(xcb_intern_atom_reply(
          connection_.get(), xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
          nullptr));
      return answer->atom;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_.get());
  }

  // The host log's first line of `op` for the window `label`.
  std::optional<common::json::Value> logged(const std::string& op, const std::string& label) const {
    const std::string log = log_text();
    std::size_t start = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos; start = end + 1, end = log.find('\n', start)) {
      auto line = common::json::parse(log.substr(start, end - start));
      if (!line || line->find("op") == nullptr || line->find("label") == nullptr) continue;
      if (line->find("op")->as_string() == op && line->find("label")->as_string() == label) return std::move(*line);
    }
    return std::nullopt;
  }

  // Calls a command as the window `label`'s page would.
  test_support::HttpAnswer invoke_as(const std::string& label, const std::string& command, const std::string& body) {
    std::string address;
    if (!eventually([&] {
          const auto created = logged("create", label);
          if (created && created->find("url") != nullptr) address = created->find("url")->as_string();
          return !address.empty();
        })) {
      return {};
    }
    const auto ready = test_support::host_ready(log_);
    if (!ready) return {};
    return test_support::post_json(ready->port, "/ipc/" + command, "X-Vantorix-Token",
                                   test_support::window_token(address), body);
  }

  Desktop desktop_;
  test_support::TemporaryHome home_;
  test_support::CloudStandIn cloud_;
  test_support::XvfbServer server_;
  test_support::ChildProcess window_manager_;
  test_support::ChildProcess compositor_;
  ConnectionHandle connection_;
  fs::path log_;
  fs::path output_;
  test_support::ChildProcess application_;
};

TEST_F(DesktopHostTest, TheMainWindowIsAnX11WindowThatDrawsThePageAndHidesOnClose) {
  std::string info;
  ASSERT_TRUE(eventually([&] {
    info = window_info("Vantorix");
    return field(info, "Map State: ") == "IsViewable";
  })) << "the main window never showed; host log:\n"
      << log_text();
  EXPECT_EQ(field(info, "  Width: "), "1440");
  EXPECT_EQ(field(info, "  Height: "), "900");
  const std::string id = field(info, "Window id: ").substr(0, field(info, "Window id: ").find(' '));
  EXPECT_NE(xprop(id, "WM_NORMAL_HINTS").find("program specified minimum size: 1024 by 680"), std::string::npos);
  EXPECT_NE(xprop(id, "WM_CLASS").find("\"vantorix\""), std::string::npos);
  const int left = std::stoi(field(info, "Absolute upper-left X:  "));
  const int top = std::stoi(field(info, "Absolute upper-left Y:  "));
  EXPECT_EQ(left, (1920 - 1440) / 2) << "centred on the screen";
  EXPECT_EQ(top, (1200 - 900) / 2);

  // The page is drawn once the interface's frame is there: mostly white, with the accent blue.
  // The floating recorder bar is on screen too; its rectangle is left out of the count.
  struct Area {
    int left = 0, top = 0, width = 0, height = 0;
    bool holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  };
  const auto bar_area = [&] {
    const std::string bar = window_info("Vantorix Recorder");
    if (field(bar, "Map State: ") != "IsViewable") return Area{};
    return Area{std::stoi(field(bar, "Absolute upper-left X:  ")), std::stoi(field(bar, "Absolute upper-left Y:  ")),
                std::stoi(field(bar, "  Width: ")), std::stoi(field(bar, "  Height: "))};
  };
  std::uint16_t width = 0, height = 0;
  ASSERT_TRUE(eventually([&] {
    const Area bar = bar_area();
    const auto pixels = screen_pixels(width, height);
    if (pixels.empty()) return false;
    std::size_t white = 0, blue = 0, outside_black_or_grey = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        const bool inside = x >= left && x < left + 1440 && y >= top && y < top + 900;
        if (inside && r > 240 && g > 240 && b > 240) ++white;
        if (inside && b > 200 && r < 80 && g > 60 && g < 140) ++blue;
        if (!inside && !bar.holds(x, y) && (r != g || g != b)) ++outside_black_or_grey;
      }
    }
    return white > 1440 * 900 / 2 && blue > 500 && outside_black_or_grey == 0;
  })) << "the page was not drawn in the main window's rectangle";
  fs::create_directories(test_support::test_results_folder());
  const fs::path shot = fs::path(test_support::test_results_folder()) / "desktop-main-window.png";
  if (test_support::find_program("import")) {
    (void)output_of("DISPLAY=" + server_.display_name() + " import -window root '" + shot.string() + "'");
    EXPECT_TRUE(fs::exists(shot));
  }

  request_close(static_cast<xcb_window_t>(std::stoul(id, nullptr, 16)));
  ASSERT_TRUE(eventually([&] { return field(window_info("Vantorix"), "Map State: ") == "IsUnMapped"; }));
  EXPECT_TRUE(
      log_has(R"("label":"main","level":null,"minHeight":680.0,"minWidth":1024.0,"minimised":false,"op":"hide")"))
      << log_text();
}

TEST_F(DesktopHostTest, TheCameraPreviewIsARoundWindowAboveTheRestThatShowsTheDesktopAroundIt) {
  ASSERT_TRUE(eventually([&] { return field(window_info("Vantorix"), "Map State: ") == "IsViewable"; }));
  // The recorder bar's page closes a preview its camera setting does not want whenever its face
  // changes, which it does while it loads; the preview is asked for again if that closed it.
  // Once shown, the circle is drawn in the middle (a dark blue).
  std::string info;
  std::uint16_t width = 0, height = 0;
  std::vector<std::uint32_t> shown_pixels;
  const auto at = [&](const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * width + x];
  };
  auto asked = std::chrono::steady_clock::time_point{};
  ASSERT_TRUE(eventually([&] {
    info = window_info("Camera");
    if (info.empty() && std::chrono::steady_clock::now() - asked > 3s) {
      const auto shown = invoke_as("recorder", "show_camera_preview", R"({"deviceId":null})");
      EXPECT_EQ(shown.status, 200u) << shown.body;
      asked = std::chrono::steady_clock::now();
    }
    if (field(info, "Map State: ") != "IsViewable") return false;
    shown_pixels = screen_pixels(width, height);
    if (shown_pixels.empty()) return false;
    const int x = std::stoi(field(info, "Absolute upper-left X:  "));
    const int y = std::stoi(field(info, "Absolute upper-left Y:  "));
    const std::uint32_t middle = at(shown_pixels, x + 110, y + 110);
    // Until the page has made itself clear its background is opaque; Xvfb's desktop is grey.
    const auto grey = [](std::uint32_t p) { return (p >> 16) == ((p >> 8) & 0xFF) && (p & 0xFF) == (p >> 16); };
    return (middle & 0xFF) > (middle >> 16) + 12 && grey(at(shown_pixels, x + 217, y + 2)) &&
           grey(at(shown_pixels, x + 217, y + 217));
  })) << "the circle was not drawn in a clear window; host log:\n" << log_text();
  EXPECT_EQ(field(info, "  Width: "), "220");
  EXPECT_EQ(field(info, "  Height: "), "220");
  EXPECT_EQ(field(info, "  Depth: "), "32") << "an alpha channel for the clear area";
  // The main display's bottom right, 48 points from the right and 220 from the bottom.
  const int left = std::stoi(field(info, "Absolute upper-left X:  "));
  const int top = std::stoi(field(info, "Absolute upper-left Y:  "));
  EXPECT_EQ(left, 1920 - 220 - 48);
  EXPECT_EQ(top, 1200 - 220 - 220);
  const std::string id = field(info, "Window id: ").substr(0, field(info, "Window id: ").find(' '));
  EXPECT_NE(xprop(id, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos) << xprop(id, "_NET_WM_STATE");
  EXPECT_NE(xprop(id, "_MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"), std::string::npos)
      << "no decorations: " << xprop(id, "_MOTIF_WM_HINTS");
  fs::create_directories(test_support::test_results_folder());
  const fs::path shot = fs::path(test_support::test_results_folder()) / "desktop-camera-preview.png";
  if (test_support::find_program("import")) {
    (void)output_of("DISPLAY=" + server_.display_name() + " import -window root '" + shot.string() + "'");
    EXPECT_TRUE(fs::exists(shot));
  }

  const auto hidden = invoke_as("recorder", "hide_camera_preview", "{}");
  ASSERT_EQ(hidden.status, 200u) << hidden.body;
  ASSERT_TRUE(eventually([&] { return window_info("Camera").empty(); })) << "the window is destroyed";
  // Its corners showed what lies beneath: the same pixels as once it is gone (the right-hand ones,
  // past the main window, whose page may still change).
  EXPECT_TRUE(eventually([&] {
    const auto beneath = screen_pixels(width, height);
    if (beneath.empty()) return false;
    for (const auto [dx, dy] : {std::pair{217, 2}, {217, 217}}) {
      if (at(shown_pixels, left + dx, top + dy) != at(beneath, left + dx, top + dy)) return false;
    }
    return true;
  })) << "the window's corners were not clear";
  EXPECT_TRUE(logged("destroy", "camera-preview")) << log_text();
}

TEST_F(DesktopHostTest, StartingReachesNoCloudAndPrintsNoWindowTokenOutsideTheLog) {
  ASSERT_TRUE(eventually([&] { return field(window_info("Vantorix"), "Map State: ") == "IsViewable"; }))
      << log_text();
  ASSERT_TRUE(eventually([&] { return log_has(R"({"op":"setup-done"})"); }));
  // The library page checks the account as it starts; nothing may reach the web application until
  // the user signs in or shares: not the core, not the page (its switches), not the hidden
  // sign-in window.
  const auto reached_out = [&] { return !cloud_.requests().empty() || log_has(R"("label":"vantorix-auth")"); };
  EXPECT_FALSE(eventually(reached_out, 8s)) << "first request: "
                                            << (cloud_.requests().empty() ? "none" : cloud_.requests()[0].target)
                                            << "\nhost log:\n"
                                            << log_text();
  EXPECT_TRUE(log_has("token=")) << "the host log has the windows' addresses";
  EXPECT_EQ(test_support::read_file_text(output_).find("token"), std::string::npos)
      << test_support::read_file_text(output_);
}

// The last place and size the host log gave the window (create, move and resize lines).
struct LoggedFrame {
  int x = 0, y = 0, width = 0, height = 0;
};

class DesktopHostOnDesktops : public DesktopHostTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  DesktopHostOnDesktops() { desktop_ = GetParam(); }

  std::optional<LoggedFrame> last_frame(const std::string& label) const {
    std::optional<LoggedFrame> frame;
    const std::string log = log_text();
    std::size_t start = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos; start = end + 1, end = log.find('\n', start)) {
      auto line = common::json::parse(log.substr(start, end - start));
      if (!line || line->find("label") == nullptr || line->find("label")->as_string() != label) continue;
      const auto* x = line->find("x");
      const auto* y = line->find("y");
      const auto* width = line->find("width");
      const auto* height = line->find("height");
      if (x == nullptr || y == nullptr || width == nullptr || height == nullptr || !x->to_f64() || !y->to_f64() ||
          !width->to_f64() || !height->to_f64()) {
        continue;
      }
      frame = LoggedFrame{static_cast<int>(*x->to_f64()), static_cast<int>(*y->to_f64()),
                          static_cast<int>(*width->to_f64()), static_cast<int>(*height->to_f64())};
    }
    return frame;
  }

  // The window's place and size as the X server has them, while it is viewable.
  std::optional<LoggedFrame> shown_frame(const std::string& title) {
    const std::string info = window_info(title);
    if (field(info, "Map State: ") != "IsViewable") return std::nullopt;
    return LoggedFrame{std::stoi(field(info, "Absolute upper-left X:  ")),
                       std::stoi(field(info, "Absolute upper-left Y:  ")), std::stoi(field(info, "  Width: ")),
                       std::stoi(field(info, "  Height: "))};
  }
};

TEST_P(DesktopHostOnDesktops, TheRecorderBarLandsWhereAndAsLargeAsAskedInsideTheScreen) {
  const auto matches = [](const std::optional<LoggedFrame>& shown, const std::optional<LoggedFrame>& asked) {
    return shown && asked && shown->x == asked->x && shown->y == asked->y && shown->width == asked->width &&
           shown->height == asked->height;
  };
  ASSERT_TRUE(eventually([&] { return log_has(R"({"op":"setup-done"})"); })) << log_text();
  const auto opened = invoke_as("main", "show_recorder", "{}");
  ASSERT_EQ(opened.status, 200u) << opened.body;
  std::optional<LoggedFrame> shown, asked;
  ASSERT_TRUE(eventually([&] {
    shown = shown_frame("Vantorix Recorder");
    asked = last_frame("recorder");
    return matches(shown, asked);
  })) << "asked " << (asked ? std::to_string(asked->x) + "," + std::to_string(asked->y) + " " +
                                  std::to_string(asked->width) + "x" + std::to_string(asked->height)
                            : "nothing")
      << ", shown "
      << (shown ? std::to_string(shown->x) + "," + std::to_string(shown->y) + " " + std::to_string(shown->width) +
                      "x" + std::to_string(shown->height)
                : "nothing")
      << "\n" << log_text();

  // Shrunk as the recording pill is: the window follows, and its bottom edge stays on screen. The
  // bar's page sizes its window as it renders, on a busy machine after this call; the size is asked
  // again until it is the last one asked, and the window must then match it.
  ASSERT_TRUE(eventually([&] {
    asked = last_frame("recorder");
    if (!asked || asked->width != 300 || asked->height != 72) {
      const auto resized = invoke_as("recorder", "set_recorder_size", R"({"width":300,"height":72})");
      if (resized.status != 200u) return false;
      asked = last_frame("recorder");
    }
    shown = shown_frame("Vantorix Recorder");
    return asked && asked->width == 300 && asked->height == 72 && matches(shown, asked);
  })) << "asked " << (asked ? std::to_string(asked->x) + "," + std::to_string(asked->y) + " " +
                                  std::to_string(asked->width) + "x" + std::to_string(asked->height)
                            : "nothing")
      << ", shown "
      << (shown ? std::to_string(shown->x) + "," + std::to_string(shown->y) + " " + std::to_string(shown->width) +
                      "x" + std::to_string(shown->height)
                : "nothing");
  EXPECT_GE(shown->x, 0);
  EXPECT_LE(shown->x + shown->width, 1920);
  EXPECT_GE(shown->y, 0);
  EXPECT_LE(shown->y + shown->height, 1200);

  // A transparent window has an alpha channel only where a compositing manager draws it; else
  // its clear pixels would show black.
  const std::string info = window_info("Vantorix Recorder");
  EXPECT_EQ(field(info, "  Depth: "), desktop_.has_compositor ? "32" : "24");
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopHostOnDesktops,
                         ::testing::Values(Desktop{false, true}, Desktop{true, true}, Desktop{true, false}),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                           return std::string(info.param.has_window_manager ? "Openbox" : "NoWindowManager") +
                                  (info.param.has_compositor ? "Composited" : "NotComposited");
                         });

class DesktopHostWithoutCompositor : public DesktopHostTest {
 protected:
  DesktopHostWithoutCompositor() { desktop_ = Desktop{.has_window_manager = false, .has_compositor = false}; }
};

// Without a compositing manager a round window is opaque: it must keep to its disc, so that what
// lies around it (the main window, the recorder bar) stays seen, not a dark square over it.
TEST_F(DesktopHostWithoutCompositor, TheCountdownKeepsToItsDiscWhereItCannotBeClear) {
  ASSERT_TRUE(eventually([&] { return log_has(R"({"op":"setup-done"})"); })) << log_text();
  ASSERT_TRUE(eventually([&] { return field(window_info("Vantorix"), "Map State: ") == "IsViewable"; }));
  std::uint16_t width = 0, height = 0;
  const auto at = [&](const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * width + x];
  };
  const auto shown = invoke_as("recorder", "show_countdown", R"({"source":null,"seconds":5})");
  ASSERT_EQ(shown.status, 200u) << shown.body;
  std::vector<std::uint32_t> pixels;
  int left = 0, top = 0;
  // Once its page painted, the disc's middle is the countdown's dark surface.
  ASSERT_TRUE(eventually([&] {
    const std::string info = window_info("Countdown");
    if (field(info, "Map State: ") != "IsViewable") return false;
    left = std::stoi(field(info, "Absolute upper-left X:  "));
    top = std::stoi(field(info, "Absolute upper-left Y:  "));
    pixels = screen_pixels(width, height);
    const std::uint32_t middle = pixels.empty() ? 0 : at(pixels, left + 130, top + 130);
    return middle != 0 && (middle >> 16) < 0x60 && (middle & 0xFF) < 0x60;
  })) << "the countdown never drew; host log:\n"
      << log_text();
  const auto hidden = invoke_as("recorder", "hide_countdown", "{}");
  ASSERT_EQ(hidden.status, 200u) << hidden.body;
  ASSERT_TRUE(eventually([&] { return window_info("Countdown").empty(); })) << "the window is destroyed";
  // Around the disc, what showed is what lies beneath: the same pixels as once it is gone.
  struct Place {
    int dx, dy;
    const char* what;
  };
  const Place outside[] = {{2, 2, "the window's top-left corner"},
                           {257, 257, "the window's bottom-right corner"},
                           {130, 20, "above the disc"},
                           {20, 130, "left of the disc"},
                           {60, 60, "beside the disc's edge"}};
  std::vector<std::uint32_t> beneath;
  EXPECT_TRUE(eventually(
      [&] {
        beneath = screen_pixels(width, height);
        return !beneath.empty() && std::all_of(std::begin(outside), std::end(outside), [&](const Place& place) {
          return at(pixels, left + place.dx, top + place.dy) == at(beneath, left + place.dx, top + place.dy);
        });
      },
      10s));
  for (const auto& place : outside) {
    EXPECT_EQ(at(pixels, left + place.dx, top + place.dy), at(beneath, left + place.dx, top + place.dy)) << place.what;
  }
  EXPECT_NE(at(pixels, left + 130, top + 45), at(beneath, left + 130, top + 45)) << "the disc's top rim was drawn";
}

class DesktopHostAtDoubleScale : public DesktopHostOnDesktops {};

// At GDK_SCALE=2 the host's points are two pixels each: the bar is twice its size in pixels, at
// twice its place, and still inside the screen (a display of 960 × 600 points).
TEST_P(DesktopHostAtDoubleScale, TheRecorderBarLandsAtTwiceItsPlaceAndSizeInsideTheScreen) {
  ASSERT_TRUE(eventually([&] { return log_has(R"({"op":"setup-done"})"); })) << log_text();
  const auto opened = invoke_as("main", "show_recorder", "{}");
  ASSERT_EQ(opened.status, 200u) << opened.body;
  std::optional<LoggedFrame> shown, asked;
  const bool landed = eventually([&] {
    shown = shown_frame("Vantorix Recorder");
    asked = last_frame("recorder");
    return shown && asked && shown->x == 2 * asked->x && shown->y == 2 * asked->y &&
           shown->width == 2 * asked->width && shown->height == 2 * asked->height;
  });
  ASSERT_TRUE(asked.has_value()) << log_text();
  ASSERT_TRUE(shown.has_value()) << "the bar never showed";
  EXPECT_TRUE(landed) << "asked (points) " << asked->x << "," << asked->y << " " << asked->width << "x"
                      << asked->height << ", shown (pixels) " << shown->x << "," << shown->y << " " << shown->width
                      << "x" << shown->height;
  EXPECT_GE(shown->x, 0);
  EXPECT_GE(shown->y, 0);
  EXPECT_LE(shown->x + shown->width, 1920);
  EXPECT_LE(shown->y + shown->height, 1200);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopHostAtDoubleScale,
                         ::testing::Values(Desktop{false, true, 2}, Desktop{true, true, 2}),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                           return std::string(info.param.has_window_manager ? "Openbox" : "NoWindowManager");
                         });

class DesktopHostWithAWindowManagerWithoutCompositor : public DesktopHostTest {
 protected:
  DesktopHostWithAWindowManagerWithoutCompositor() {
    desktop_ = Desktop{.has_window_manager = true, .has_compositor = false, .screen_width = 1280, .screen_height = 800};
  }
};

// While the main window's page paints, the window manager's frame is not seen around an empty
// window either; once it shows, the frame lies inside the screen, smaller than the 1440 × 900 asked.
TEST_F(DesktopHostWithAWindowManagerWithoutCompositor, TheMainWindowsFrameShowsOnlyWithItsPageAndInsideTheScreen) {
  const std::string display = "DISPLAY=" + server_.display_name();
  std::uint16_t width = 0, height = 0;
  int veiled_looks = 0;
  int frames_seen_veiled = 0;
  std::optional<LoggedFrame> frame;
  const auto at = [&](const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * width + x];
  };
  ASSERT_TRUE(eventually([&] {
    const std::string client = window_info("Vantorix");
    if (field(client, "Map State: ") != "IsViewable") return false;
    const std::string id = field(client, "Window id: ").substr(0, field(client, "Window id: ").find(' '));
    const std::string children = output_of(display + " xwininfo -children -id " + id).value_or("");
    const std::string parent = field(children, "Parent window id: ").substr(0, field(children, "Parent window id: ").find(' '));
    const std::string outer = output_of(display + " xwininfo -id " + parent + " 2>/dev/null").value_or("");
    if (field(outer, "Map State: ") != "IsViewable") return false;
    frame = LoggedFrame{std::stoi(field(outer, "Absolute upper-left X:  ")), std::stoi(field(outer, "Absolute upper-left Y:  ")),
                        std::stoi(field(outer, "  Width: ")), std::stoi(field(outer, "  Height: "))};
    const int client_y = std::stoi(field(client, "Absolute upper-left Y:  "));
    const auto pixels = screen_pixels(width, height);
    if (pixels.empty()) return false;
    const int middle_x = std::clamp(frame->x + frame->width / 2, 0, width - 1);
    const bool is_painted = at(pixels, middle_x, std::clamp(client_y + 300, 0, height - 1)) != 0;
    if (is_painted) return true;
    // The desktop is black (-br): under the veil the title bar's place shows it too.
    ++veiled_looks;
    if (client_y > frame->y && at(pixels, middle_x, std::clamp(frame->y + 3, 0, height - 1)) != 0) ++frames_seen_veiled;
    return false;
  })) << "the main window's page never showed; host log:\n" << log_text();
  EXPECT_GT(veiled_looks, 0) << "the window was seen before its page painted";
  EXPECT_EQ(frames_seen_veiled, 0) << "of " << veiled_looks << " looks before the page painted";
  // The frame settles inside the screen.
  EXPECT_TRUE(eventually([&] {
    const std::string client = window_info("Vantorix");
    const std::string id = field(client, "Window id: ").substr(0, field(client, "Window id: ").find(' '));
    const std::string children = output_of(display + " xwininfo -children -id " + id).value_or("");
    const std::string parent = field(children, "Parent window id: ").substr(0, field(children, "Parent window id: ").find(' '));
    const std::string outer = output_of(display + " xwininfo -id " + parent + " 2>/dev/null").value_or("");
    if (field(outer, "  Width: ").empty()) return false;
    frame = LoggedFrame{std::stoi(field(outer, "Absolute upper-left X:  ")), std::stoi(field(outer, "Absolute upper-left Y:  ")),
                        std::stoi(field(outer, "  Width: ")), std::stoi(field(outer, "  Height: "))};
    return frame->x >= 0 && frame->y >= 0 && frame->x + frame->width <= 1280 && frame->y + frame->height <= 800;
  }, 10s)) << "the frame at " << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height;
}

TEST_F(DesktopHostTest, SigtermLeavesByTheExitPath) {
  ASSERT_TRUE(eventually([&] { return field(window_info("Vantorix"), "Map State: ") == "IsViewable"; }));
  EXPECT_TRUE(log_has(R"("op":"tray")")) << "the tray menu is logged as headless";
  ASSERT_TRUE(application_.signal(SIGTERM));
  auto exit = application_.wait_for_exit();
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->exit_code, 0);
  EXPECT_TRUE(log_has(R"({"op":"exit"})"));
}

TEST_F(DesktopHostTest, ADisplayThatGoesAwayEndsTheApplicationByItsExitPath) {
  ASSERT_TRUE(eventually([&] { return field(window_info("Vantorix"), "Map State: ") == "IsViewable"; }));
  connection_.reset();
  server_.stop();
  auto exit = application_.wait_for_exit();
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->exit_code, 0) << "no crash";
  EXPECT_TRUE(log_has(R"({"op":"exit"})"));
}

}  // namespace
}  // namespace vantorix::app
