/*
 * Checks how a chain of accessibility nodes, ordered from the innermost element out to its window,
 * is reduced to the one target a step describes. resolve_step_target picks the node that stands
 * for the press and gives it a role class, a label, its container and its state. The helpers it
 * can be built from, such as classify_ax_role and clean_label_text, are also tested alone with
 * tables of input and expected result. Inputs that give no usable text come back as nullopt.
 */
#include "sop/steps/step_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::sop {
namespace {

// Value and subrole stay unset and all nodes share one frame, so a test sets just what it is
// about.
AccessibleNode node(std::string role, std::optional<std::string> title = std::nullopt) {
  AccessibleNode n;
  n.role = std::move(role);
  n.title = std::move(title);
  n.frame = platform::Rect{10, 20, 30, 40};
  return n;
}

TEST(StepTarget, RoleClassesFollowRoleAndOnlyButtonsLookAtTheSubrole) {
  struct Row {
    std::string role;
    std::optional<std::string> subrole;
    RoleClass expected;
  };
  // The tab subrole changes buttons and radio buttons into tabs but leaves a check box a Toggle.
  // Matching is case-sensitive, so axbutton falls through to Other.
  const std::vector<Row> rows = {
      {"AXButton", std::nullopt, RoleClass::Button},    {"AXButton", "AXTabButton", RoleClass::Tab},
      {"AXRadioButton", "AXTabButton", RoleClass::Tab}, {"AXRadioButton", std::nullopt, RoleClass::RadioButton},
      {"AXCheckBox", "AXTabButton", RoleClass::Toggle}, {"AXSecureTextField", std::nullopt, RoleClass::TextField},
      {"AXCell", std::nullopt, RoleClass::Row},         {"AXStaticText", std::nullopt, RoleClass::Text},
      {"axbutton", std::nullopt, RoleClass::Other},     {"AXIncrementor", std::nullopt, RoleClass::Adjustable},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(classify_ax_role(row.role, row.subrole), row.expected) << row.role;
  }
}

TEST(StepTarget, LabelsAreCleaned) {
  // This text has 70 characters, more than a label may have. The cut goes back to the end of a
  // word: 59 characters up to library, then the ellipsis.
  const std::string seventy = "Remove every selected item from the current project library folder now";
  // Besides spaces, a trailing colon is removed, also in its full-width form, and so are straight
  // or curly quotes around the text. What has no letters left, like a lone quote or a row of
  // dashes, is no label. The 70 x's have no space to cut at, so 63 are kept and the ellipsis makes
  // 64 characters.
  const std::vector<std::pair<std::string, std::optional<std::string>>> rows = {
      {"  Name:  ", "Name"},
      {"Name\xEF\xBC\x9A", "Name"},
      {"\xE2\x80\x9CSave as\xE2\x80\x9D", "Save as"},
      {"'Open'", "Open"},
      {"\"", std::nullopt},
      {"----", std::nullopt},
      {"a\t\n b", "a b"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {seventy, "Remove every selected item from the current project library\xE2\x80\xA6"},
      {std::string(70, 'x'), std::string(63, 'x') + "\xE2\x80\xA6"},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(clean_label_text(text), expected) << text;
}

TEST(StepTarget, StaticTextInsideAButtonNamesTheButton) {
  std::vector<AccessibleNode> chain = {node("AXStaticText"), node("AXButton", "Save"), node("AXWindow", "Doc")};
  chain[0].value = "Save";
  // Differs from the frame given by node(), so the check below shows that the frame comes from the
  // button and not from the text inside it.
  chain[1].frame = platform::Rect{1, 2, 80, 24};
  auto target = resolve_step_target(chain);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->role, "AXButton");
  EXPECT_EQ(target->label, "Save");
  EXPECT_EQ(target->frame, (platform::Rect{1, 2, 80, 24}));
  EXPECT_TRUE(target->frame_valid);
}

TEST(StepTarget, FieldsWithoutNames) {
  AccessibleNode search = node("AXTextField");
  search.subrole = "AXSearchField";
  auto searched = resolve_step_target(std::vector{search, node("AXWindow")});
  ASSERT_TRUE(searched);
  EXPECT_EQ(searched->label, "Search");

  AccessibleNode cell_field = node("AXTextField");
  // The field has no title, so the cell around it becomes the target and takes the field's content
  // as its label.
  cell_field.value = "Q3 budget";
  auto cell = resolve_step_target(std::vector{cell_field, node("AXCell"), node("AXRow"), node("AXWindow")});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->role, "AXCell");
  EXPECT_EQ(cell->label, "Q3 budget");
}

TEST(StepTarget, APasswordFieldMakesTheTargetSecureEvenWhenItsRowIsChosen) {
  AccessibleNode password = node("AXTextField");
  // Neither the role nor a subrole says that this is a password; the role description is the only
  // sign of it.
  password.role_description = "Secure Text Field";
  password.value = "hunter2";
  auto target = resolve_step_target(std::vector{password, node("AXCell", "Password"), node("AXWindow")});
  ASSERT_TRUE(target);
  // The flag has to survive the move from the field to its cell, since typing is kept out of the
  // steps by the target's secure flag.
  EXPECT_TRUE(target->secure);
  EXPECT_NE(target->label, "hunter2");
  EXPECT_EQ(node_label(password, RoleClass::TextField, true), std::nullopt) << "a password is never a label";
}

TEST(StepTarget, MenuItemsKnowTheirMenuAndTogglesTheirState) {
  auto copy =
      resolve_step_target(std::vector{node("AXMenuItem", "Copy"), node("AXMenu"), node("AXMenuBarItem", "Edit")});
  ASSERT_TRUE(copy);
  // The label comes from the node that opened the menu, not from the untitled AXMenu between them.
  // A pop-up button is found in the same way but is not marked as a menu bar.
  EXPECT_EQ(copy->container_label, "Edit");
  EXPECT_TRUE(copy->container_is_menu_bar);
  auto choice =
      resolve_step_target(std::vector{node("AXMenuItem", "Large"), node("AXMenu"), node("AXPopUpButton", "Size")});
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->container_label, "Size");
  EXPECT_FALSE(choice->container_is_menu_bar);

  // The value is trimmed before it is compared, and one that is missing or is neither on nor off
  // gives Indeterminate.
  const std::vector<std::pair<std::optional<std::string>, CheckedState>> states = {
      {"1", CheckedState::Checked},
      {" true ", CheckedState::Checked},
      {"0", CheckedState::Unchecked},
      {"mixed", CheckedState::Indeterminate},
      {std::nullopt, CheckedState::Indeterminate}};
  for (const auto& [value, expected] : states) {
    AccessibleNode box = node("AXCheckBox", "Bold");
    box.value = value;
    EXPECT_EQ(resolve_step_target(std::vector{box})->checked, expected);
  }
}

TEST(StepTarget, PageAddressesAreKeptOnlyWhenPlainWebAddresses) {
  // Outer spaces are trimmed and the query is kept. The refused ones hold a user name, use a
  // scheme other than the web's, or are too long, here 2020 characters.
  EXPECT_EQ(step_page_url(" https://example.com/a?b "), "https://example.com/a?b");
  EXPECT_EQ(step_page_url("https://user@example.com/"), std::nullopt);
  EXPECT_EQ(step_page_url("file:///etc/passwd"), std::nullopt);
  EXPECT_EQ(step_page_url("https://example.com/" + std::string(2000, 'a')), std::nullopt);
}

}  // namespace
}  // namespace vantorix::sop
