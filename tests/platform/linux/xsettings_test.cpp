/*
 * Tests the reading of an integer, and of the desktop's double-click time, from the XSETTINGS
 * property. PropertyWriter builds that property byte by byte, so the table test can hand the
 * reader sound, truncated and inconsistent input without an X server. The fixture starts an Xvfb
 * display, publishes the same bytes there as a settings manager would, and reads them back over a
 * separate connection. The last test runs a listener thread against that display and checks that
 * the published time decides how real clicks are counted.
 */
#include "platform/linux/xsettings.h"

#include "platform/linux/x11_key_events.h"
#include "platform/linux/xcb_handles.h"
#include "support/child_process.h"
#include "support/x_test_windows.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The property an XSETTINGS manager publishes, written in either byte order.
class PropertyWriter {
 public:
  // The header takes 12 bytes: the byte order mark with three bytes of padding, the serial, and
  // the count at offsets 8 to 11. The count stays 0 in bytes_ until bytes() fills it in on a copy.
  explicit PropertyWriter(bool big_endian) : big_endian_(big_endian) {
    bytes_ = {static_cast<std::uint8_t>(big_endian ? 1 : 0), 0, 0, 0};
    card(7, 4);  // serial
    card(0, 4);  // settings, counted as they are added
  }

  // A negative value goes out as its two's complement bits, so -5 is written as 0xFFFFFFFB.
  PropertyWriter& integer(const std::string& name, std::int32_t value) {
    head(0, name);
    card(static_cast<std::uint32_t>(value), 4);
    return counted();
  }
  PropertyWriter& string(const std::string& name, const std::string& value) {
    head(1, name);
    card(static_cast<std::uint32_t>(value.size()), 4);
    text(value);
    return counted();
  }
  PropertyWriter& colour(const std::string& name) {
    head(2, name);
    for (int channel = 0; channel < 4; ++channel) card(0xFFFF, 2);
    return counted();
  }
  // Writes a four-byte body whatever the type. For a type the reader doesn't know, it can't tell
  // where the next setting starts, so even a wanted setting behind it counts as not found.
  PropertyWriter& setting_of_type(std::uint8_t type, const std::string& name) {
    head(type, name);
    card(1, 4);
    return counted();
  }
  // Says there are `count` settings, whatever follows.
  PropertyWriter& claim(std::uint32_t count) {
    // Has to come last in a chain, since each setting added afterwards raises the count again.
    count_ = count;
    return *this;
  }
  Bytes bytes() const {
    Bytes out = bytes_;
    // Patches offsets 8 to 11 in the chosen byte order: a count of 4 becomes 04 00 00 00 in little
    // endian and 00 00 00 04 in big endian.
    for (int i = 0; i < 4; ++i) {
      const int shift = big_endian_ ? 24 - 8 * i : 8 * i;
      out[8 + i] = static_cast<std::uint8_t>(count_ >> shift);
    }
    return out;
  }

 private:
  void card(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      const int shift = big_endian_ ? 8 * (width - 1 - i) : 8 * i;
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  // Pads to a multiple of four measured from the start of the property, which equals padding the
  // text itself because each text begins on such a boundary. A 13-byte name gets three zeros.
  void text(const std::string& value) {
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  void head(std::uint8_t type, const std::string& name) {
    bytes_.push_back(type);
    bytes_.push_back(0);
    card(static_cast<std::uint32_t>(name.size()), 2);
    text(name);
    card(3, 4);  // serial of its last change
  }
  PropertyWriter& counted() {
    ++count_;
    return *this;
  }

  bool big_endian_;
  Bytes bytes_;
  std::uint32_t count_ = 0;
};

constexpr const char* kTime = "Net/DoubleClickTime";

// Only shortens when length is below the size; a larger one would append zeros.
Bytes cut(Bytes bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

TEST(XsettingsInteger, ReadsTheManagersProperty) {
  // The wanted setting stands last, so the reader must step over each padded string and the
  // eight-byte colour correctly to reach it. The whole is 148 bytes with the value at 144 to 147,
  // so cutting two bytes halves the value. A cut to 30 ends in the padding after the first name,
  // which fills offsets 16 to 28.
  const Bytes among_others = PropertyWriter(false)
                                 .string("Net/ThemeName", "Adwaita-dark")
                                 .colour("Gtk/Colour")
                                 .string("Net/IconThemeName", "abc")
                                 .integer(kTime, 250)
                                 .bytes();
  const struct {
    const char* name;
    Bytes property;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {"little endian", PropertyWriter(false).integer(kTime, 250).bytes(), 250},
      {"big endian", PropertyWriter(true).integer(kTime, 250).bytes(), 250},
      {"after strings of odd lengths and a colour", among_others, 250},
      {"a negative number as it stands", PropertyWriter(false).integer(kTime, -5).bytes(), -5},
      {"another integer only", PropertyWriter(false).integer("Net/DoubleClickDistance", 8).bytes(), std::nullopt},
      {"the name as a string", PropertyWriter(false).string(kTime, "250").bytes(), std::nullopt},
      {"cut inside the value", cut(among_others, among_others.size() - 2), std::nullopt},
      {"cut inside the name of a setting before it", cut(among_others, 30), std::nullopt},
      {"more settings claimed than there are",
       PropertyWriter(false).integer("Gtk/CursorBlinkTime", 1200).claim(5).bytes(), std::nullopt},
      {"an unknown type before it", PropertyWriter(false).setting_of_type(9, "X/Y").integer(kTime, 250).bytes(),
       std::nullopt},
      {"no settings", PropertyWriter(false).bytes(), std::nullopt},
      {"an unknown byte order",
       [] {
         Bytes bytes = PropertyWriter(false).integer(kTime, 250).bytes();
         // The mark is 0 or 1 in a valid property, so 7 leaves the reader no way to interpret the
         // numbers.
         bytes[0] = 7;
         return bytes;
       }(),
       std::nullopt},
      {"empty", Bytes{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(xsettings_integer(c.property, kTime), c.expected) << c.name;
}

// A private X server on which the test can act as the desktop's settings manager.
class DesktopDoubleClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool"}) {
      // A skip or a failed assertion here returns from SetUp, and GoogleTest then doesn't run the
      // test body, so the tests may rely on windows_ being set.
      if (!test_support::find_program(program)) GTEST_SKIP() << "needs " << program;
    }
    ASSERT_EQ(display_.start(*test_support::find_program("Xvfb"), 320, 240), "");
    windows_.emplace(display_.display_name());
    ASSERT_TRUE(windows_->is_connected());
  }

  // Takes the manager's selection of screen 0 and publishes `property`.
  void manage_settings(const Bytes& property) {
    xcb_connection_t* c = windows_->get();
    const xcb_window_t owner = windows_->show(0, 0, 1, 1, 0x000000, "settings", 1, "settings");
    const xcb_atom_t settings = windows_->atom("_XSETTINGS_SETTINGS");
    // The property is written before the selection is taken, so a client that finds the owner also
    // finds its settings. Format 8 makes the server pass the bytes on unswapped, leaving the byte
    // order to the mark inside them.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, owner, settings, settings, 8,
                        static_cast<std::uint32_t>(property.size()), property.data());
    xcb_set_selection_owner(c, owner, windows_->atom("_XSETTINGS_S0"), XCB_CURRENT_TIME);
    // Readers use connections of their own, which have no order relative to this one, so the
    // requests must have reached the server before returning.
    windows_->sync();
  }

  // Opens a fresh connection for each read, so a later call sees what the current manager
  // publishes.
  std::optional<std::chrono::milliseconds> read_time() {
    ConnectionHandle connection(xcb_connect(display_.display_name().c_str(), nullptr));
    return desktop_double_click_time(connection.get(), 0);
  }

  // Declared before windows_, so that the windows are destroyed while their server still exists.
  test_support::XvfbServer display_;
  std::optional<test_support::XTestWindows> windows_;
};

TEST_F(DesktopDoubleClickTest, ComesFromTheSettingsManagerWhenOneRuns) {
  EXPECT_EQ(read_time(), std::nullopt) << "no manager";
  manage_settings(PropertyWriter(false).integer(kTime, 0).bytes());
  EXPECT_EQ(read_time(), std::nullopt) << "a time of 0 is none";
  manage_settings(PropertyWriter(false).integer(kTime, 250).bytes());
  EXPECT_EQ(read_time(), 250ms);
}

TEST_F(DesktopDoubleClickTest, ClicksFurtherApartThanTheDesktopsTimeAreSingleClicks) {
  manage_settings(PropertyWriter(false).integer(kTime, 100).bytes());
  X11KeyEvents listener(display_.display_name());
  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;
  std::vector<std::uint32_t> counts;
  InputHandlers handlers;
  // Runs on the listening thread, hence the lock. Releases are ignored, which leaves one count per
  // press.
  handlers.on_button = [&](const ButtonEvent& event) {
    if (!event.is_press) return;
    std::lock_guard lock(mutex);
    counts.push_back(event.click_count);
    changed.notify_all();
  };
  // Declared after everything its lambdas refer to. On any exit, a failed assertion included, it's
  // destroyed first, which requests a stop and joins the thread while those objects are still
  // alive.
  std::jthread listening([&](std::stop_token stop) {
    listener.listen_input(
        stop, false,
        [&](InputListening heard) {
          std::lock_guard lock(mutex);
          ready = heard.has_buttons;
          changed.notify_all();
        },
        handlers);
  });
  {
    // Clicks sent before the listener hears buttons would be lost. The inner scope frees the mutex
    // before the clicks, so that the handler can record them.
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return ready; })) << "the listener hears buttons";
  }
  // 250 ms apart: one double click by the usual 400 ms, two clicks by this desktop's 100 ms.
  (void)test_support::output_of("DISPLAY=" + display_.display_name() +
                                " xdotool mousemove 50 50 click --repeat 2 --delay 250 1 2>/dev/null");
  // This lock is released before listening is joined; otherwise a handler waiting for the mutex
  // could block the join.
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return counts.size() >= 2; }));
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 1}));
}

}  // namespace
}  // namespace vantorix::platform::linux
