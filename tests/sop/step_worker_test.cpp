/*
 * Runs whole capture sessions on fake keys, pointer and accessibility, and checks the events that
 * end up in the capture file. A test sets what has the focus, starts the capture, sends its input,
 * and then calls open_captured_sop, which ends the capture and gives the id of the draft to read
 * back. Since the input is handled apart from the test, it waits for the listener or the pointer
 * poll before it goes on.
 */
#include "sop/session/capture_finish.h"
#include "sop/session/session_start.h"
#include "sop/session/sop_capture.h"

#include "support/sop_session_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::sop {
namespace {

using namespace std::chrono_literals;
using testing::SopSessionFixture;

constexpr std::uint16_t kA = 0, kB = 11, kC = 8, kD = 2, kS = 1, kV = 9;
constexpr std::uint16_t kTab = 48, kReturn = 36, kErase = 51, kEscape = 53, kLeft = 123, kRight = 124;
constexpr std::uint32_t kCommand = platform::kCommandModifier;
constexpr std::uint32_t kControl = platform::kControlModifier;

// The chain holds the element and then its window, as for a real element. The process id 77 stands
// for another app; the test of our own windows replaces it.
platform::AccessibleElement focused(std::string role, std::string title) {
  platform::AccessibleNode node;
  node.role = std::move(role);
  node.title = std::move(title);
  node.frame = platform::Rect{100, 100, 200, 30};
  platform::AccessibleNode window;
  window.role = "AXWindow";
  return platform::AccessibleElement{platform::Rect{0, 0, 800, 600}, {node, window}, "Editor", "Doc", std::nullopt, 77};
}

struct Key {
  std::uint16_t code;
  std::string text;
  std::uint32_t modifiers = 0;
};

// The events of a capture in which only these keys were pressed, as "type:value" (or the type
// alone without a value).
std::vector<std::string> events_of_keys(SopSessionFixture& f, const std::vector<Key>& keys) {
  // These are EXPECT checks because ASSERT can be used only in functions that return void.
  EXPECT_TRUE(start_sop_capture(*f.sop, false));
  // Keys sent before the listener is ready could be missed.
  EXPECT_TRUE(f.keys->wait_until_listening());
  for (const Key& key : keys) f.type(key.code, key.text, key.modifiers);
  auto id = open_captured_sop(*f.sop);
  std::vector<std::string> kinds;
  if (!id || !id->has_value()) return kinds;
  auto file = read_sop_capture(f.sops() / **id);
  if (!file) return kinds;
  for (const CaptureEvent& event : file->events) {
    kinds.push_back(std::string(json::Codec<CaptureEventType>::text_of(event.type)) +
                    (event.value ? ":" + *event.value : ""));
  }
  return kinds;
}

TEST(StepWorker, KeysBecomeTypingAndKeySteps) {
  struct Row {
    const char* name;
    std::vector<Key> keys;
    std::vector<std::string> events;
    bool show_typed = true;
    // The role of the focused element decides whether keys count as typing into a field.
    std::string focus_role = "AXTextField";
  };
  // Arrows and Tab alone leave no step, but an arrow with Option is a shortcut and does. A paste
  // into a field becomes typing without a value, and one during typing leaves the text at a, as
  // the pasted text is not recorded; on a button it is an ordinary shortcut. Paste is Control with
  // V here, so the same key with the command modifier is just Super+V.
  const std::vector<Row> rows = {
      {"typing with a correction", {{kA, "a"}, {kB, "b"}, {kC, "c"}, {kErase, "\b"}, {kD, "d"}}, {"type:abd"}},
      {"typed text not shown", {{kA, "a"}, {kB, "b"}}, {"type"}, false},
      {"arrows alone", {{kLeft, ""}, {kRight, ""}}, {}},
      {"Option with an arrow", {{kLeft, "", platform::kOptionModifier}}, {"key:Alt+←"}},
      {"Tab alone, then Escape", {{kTab, "\t"}, {kEscape, "\x1b"}}, {"key:Esc"}},
      {"Escape ends typing", {{kA, "a"}, {kEscape, "\x1b"}}, {"type:a", "key:Esc"}},
      {"Return alone", {{kReturn, "\r"}}, {"key:Enter"}},
      {"Return after typing", {{kA, "a"}, {kReturn, "\r"}}, {"type:a", "key:Enter"}},
      {"paste into a field", {{kV, "v", kControl}}, {"type"}},
      {"paste on a button", {{kV, "v", kControl}}, {"key:Ctrl+V"}, true, "AXButton"},
      {"paste while typing", {{kA, "a"}, {kV, "v", kControl}}, {"type:a"}},
      {"Super+V is no paste", {{kV, "v", kCommand}}, {"key:Super+V"}},
      {"a shortcut", {{kS, "s", kCommand}}, {"key:Super+S"}},
  };
  for (const Row& row : rows) {
    // Each row gets a session of its own, so no typing run or step carries over from the row
    // before.
    SopSessionFixture f;
    ASSERT_TRUE(save_sop_settings(*f.sop, settings::SopSettings{.show_typed_text = row.show_typed})) << row.name;
    f.accessibility->set_focused(focused(row.focus_role, "Name"));
    EXPECT_EQ(events_of_keys(f, row.keys), row.events) << row.name;
  }
}

TEST(StepWorker, OurOwnShortcutsAndTypingIntoOurOwnWindowsAreNeverSteps) {
  SopSessionFixture f;
  // The host names the app's own shortcuts, and both key code and modifiers match the key sent
  // below.
  f.host->keys = {ShortcutKey{kS, platform::kControlModifier | platform::kShiftModifier}};
  f.accessibility->set_focused(focused("AXTextField", "Name"));
  EXPECT_EQ(events_of_keys(f, {{kS, "s", platform::kControlModifier | platform::kShiftModifier}}),
            std::vector<std::string>{});

  SopSessionFixture own;
  platform::AccessibleElement ours = focused("AXTextField", "Title");
  // With the test's own process id the focused field looks like one of our windows, so the typing
  // must leave no step.
  ours.process_id = static_cast<std::int32_t>(::getpid());
  own.accessibility->set_focused(ours);
  EXPECT_EQ(events_of_keys(own, {{kA, "a"}}), std::vector<std::string>{});
}

// Presses the left button through the polled pointer, waiting until the poll saw each change.
void polled_click(SopSessionFixture& f, double x, double y) {
  // The pointer is moved before the button goes down, so the poll finds it in place when it sees
  // the press.
  f.pointer->move_to(platform::Point{x, y});
  for (const bool down : {true, false}) {
    f.pointer->hold({.is_left_down = down, .is_right_down = false});
    // A read under way when the button changes may still carry the old state, so several more are
    // awaited before the next change. Otherwise a press could come and go between two reads.
    ASSERT_TRUE(f.pointer->wait_for_reads(f.pointer->reads() + 3, 2s));
  }
}

TEST(StepWorker, PolledPressesCloseInTimeAndPlaceMakeADoubleClick) {
  struct Row {
    std::chrono::milliseconds apart;
    double moved;
    std::vector<std::string> events;
  };
  for (const Row& row :
       std::vector<Row>{{300ms, 4, {"double_click"}}, {700ms, 4, {"click", "click"}}, {300ms, 9, {"click", "click"}}}) {
    SopSessionFixture f;
    // With neither keys nor buttons to listen to, the presses can only be found by polling the
    // pointer.
    f.keys->set_can_listen(false);
    f.keys->set_can_listen_buttons(false);
    ASSERT_TRUE(start_sop_capture(*f.sop, false));
    polled_click(f, 100, 100);
    // The wait starts when the release has been seen, so the two presses lie somewhat further
    // apart than the row says. The values of 300 and 700 ms leave room for that.
    std::this_thread::sleep_for(row.apart);
    polled_click(f, 100 + row.moved, 100);
    // Waits for one step only, as a double click never makes a second one.
    ASSERT_TRUE(f.wait_for_steps(1));
    std::this_thread::sleep_for(100ms);  // the second press reaches the step builder
    auto id = open_captured_sop(*f.sop);
    ASSERT_TRUE(id && id->has_value());
    auto file = read_sop_capture(f.sops() / **id);
    ASSERT_TRUE(file);
    std::vector<std::string> kinds;
    for (const CaptureEvent& event : file->events) {
      kinds.emplace_back(json::Codec<CaptureEventType>::text_of(event.type));
    }
    EXPECT_EQ(kinds, row.events) << row.apart.count() << " ms, " << row.moved << " points";
  }
}

}  // namespace
}  // namespace vantorix::sop
