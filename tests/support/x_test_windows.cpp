/*
 * Puts plain windows on an X server over one xcb connection, so that a test has known content to
 * look at, and reads single pixels back from PNG files. The constructor connects and takes the
 * first screen, whose root, visual and size the later calls use, so is_connected() has to hold
 * before them. xcb only queues requests, which is why showing and destroying a window end with a
 * round trip. Monitors are set up by running xrandr against the same display.
 */
#include "support/x_test_windows.h"

#include "support/child_process.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vantorix::test_support {
namespace {

// xcb allocates replies with malloc, so they go back through free rather than delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace

XTestWindows::XTestWindows(const std::string& display_name) : display_name_(display_name) {
  connection_ = xcb_connect(display_name.c_str(), nullptr);
  // xcb_connect returns an object even when it fails, so the error state is asked for and the
  // destructor still disconnects. screen_ stays null then.
  if (xcb_connection_has_error(connection_) != 0) return;
  screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
}

XTestWindows::~XTestWindows() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

void XTestWindows::sync() {
  // The server handles a connection's requests in order, so this reply comes only after everything
  // sent earlier was handled. Its content is dropped.
  Reply<xcb_get_input_focus_reply_t> answer(
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

xcb_atom_t XTestWindows::atom(const char* name) {
  // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE means that no reply
  // came.
  Reply<xcb_intern_atom_reply_t> answer(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t XTestWindows::show(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                                std::uint32_t rgb, const std::string& title, std::uint32_t pid,
                                const std::string& app_class) {
  xcb_connection_t* c = connection_;
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {rgb};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen_->root, x, y, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, values);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                      static_cast<std::uint32_t>(title.size()), title.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  // WM_CLASS holds two strings, instance and class, each ended by a null byte; both get the same
  // text here.
  std::string wm_class = app_class;
  wm_class.push_back('\0');
  wm_class += app_class;
  wm_class.push_back('\0');
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(wm_class.size()), wm_class.data());
  xcb_map_window(c, window);
  sync();
  return window;
}

void XTestWindows::destroy(xcb_window_t window) {
  xcb_destroy_window(connection_, window);
  sync();
}

std::string XTestWindows::split_into_monitors(std::uint16_t left_width) {
  auto xrandr = find_program("xrandr");
  if (!xrandr) return "xrandr is not installed";
  const auto height = screen_->height_in_pixels;
  // Pixels and millimetres of the width, then of the height, then the offset, at four pixels per
  // millimetre: 640 wide at x 0 on a screen 720 high gives 640/160x720/180+0+0.
  const auto geometry = [&](int x, int width) {
    return std::to_string(width) + "/" + std::to_string(width / 4) + "x" + std::to_string(height) + "/" +
           std::to_string(height / 4) + "+" + std::to_string(x) + "+0";
  };
  // The left monitor takes the screen's output, so the screen is no monitor of its own any more.
  const std::vector<std::vector<std::string>> runs = {
      {*xrandr, "-display", display_name_, "--setmonitor", "LEFT", geometry(0, left_width), "screen"},
      {*xrandr, "-display", display_name_, "--setmonitor", "RIGHT",
       geometry(left_width, screen_->width_in_pixels - left_width), "none"}};
  for (const auto& arguments : runs) {
    ChildProcess run;
    if (!run.start(arguments)) return "xrandr could not be started";
    const auto exit = run.wait_for_exit();
    if (!exit || exit->exit_code != 0) return "xrandr --setmonitor failed";
  }
  return {};
}

std::optional<std::array<std::uint8_t, 4>> png_pixel(const std::filesystem::path& file, std::uint32_t x,
                                                     std::uint32_t y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  if (!read || x >= image.width || y >= image.height) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Rows are packed without padding: in a picture 10 wide, (3, 2) starts at byte (2 × 10 + 3) × 4
  // = 92.
  const std::uint8_t* p = pixels.data() + (std::size_t{y} * image.width + x) * 4;
  return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
}

}  // namespace vantorix::test_support
