#pragma once

#include "platform/accessibility.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a guide step acted on, chosen from the accessibility chain of the element under a press
// or with the focus: the element the user meant (a button rather than the text inside it), its
// label, role and frame, whether a password field is involved, a checkbox's state before the
// press and the menu an item belongs to. Pure functions: thread-safe.
namespace vantorix::sop {

using platform::AccessibleElement;
using platform::AccessibleNode;

// Add new values at the end: the numbers are part of the classification's contract.
enum class RoleClass : std::uint8_t {
  Button,
  Link,
  MenuItem,
  MenuBarItem,
  PopUpButton,
  Toggle,
  RadioButton,
  Tab,
  TextField,
  Row,
  DockItem,
  Adjustable,
  Text,
  Image,
  Other,
};

// Roles compared exactly; only buttons, menu buttons and radio buttons look at the subrole.
RoleClass classify_ax_role(std::string_view role, std::optional<std::string_view> subrole);
// Classes up to Adjustable are something the user acts on.
bool is_actionable(RoleClass role_class);

enum class CheckedState { Unchecked, Checked, Indeterminate };

struct StepTarget {
  bool frame_valid = false;  // the frame is meaningful
  platform::Rect frame{};    // global points
  std::string role;
  std::optional<std::string> subrole{};
  std::optional<std::string> role_description{};
  std::optional<std::string> label{};
  std::optional<std::string> container_label{};  // the menu-bar item, button or pop-up of a menu item
  std::optional<std::string> url{};
  bool container_is_menu_bar = false;
  bool secure = false;  // the target or an element below it is a password field
  CheckedState checked = CheckedState::Indeterminate;
  RoleClass role_class = RoleClass::Other;

  friend bool operator==(const StepTarget&, const StepTarget&) = default;
};

// The owning application and window of a step.
struct AppInfo {
  std::optional<std::string> app_name{};
  std::optional<std::string> window_title{};

  friend bool operator==(const AppInfo&, const AppInfo&) = default;
};

// Whitespace runs collapsed and trimmed, trailing colons removed, one pair of enclosing quotes
// removed; none when no letter or digit is left; over 64 characters cut after whole words with
// "…" appended.
std::optional<std::string> clean_label_text(std::string_view text);

bool is_secure_text_node(const AccessibleNode& node);
// The first candidate text of the node that survives clean_label_text, in the class's order.
std::optional<std::string> node_label(const AccessibleNode& node, RoleClass role_class, bool allow_value);

// None for an empty chain. The url is left for the caller.
std::optional<StepTarget> resolve_step_target(std::span<const AccessibleNode> chain);

// The page address a step keeps: an http or https address with a host, no user name or password,
// at most 2000 bytes in its normalised form; none otherwise.
std::optional<std::string> step_page_url(std::string_view reported);

}  // namespace vantorix::sop
