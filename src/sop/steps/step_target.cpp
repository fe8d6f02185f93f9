/*
 * Picks, from a chain of accessibility elements ordered innermost first, the one a step is about
 * and gives it a readable label. resolve_step_target classifies each node, settles on an index k,
 * and then reads container, checked state, frame and secure flag relative to k. node_label ranks a
 * node's texts by class and hands them to clean_label_text, which normalises a text or rejects it
 * so that the next is tried. Text is walked as UTF-8 code points through ICU, and nothing mutable
 * is kept between calls. step_page_url stands apart and filters page addresses.
 */
#include "sop/steps/step_target.h"

#include "platform/url.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantorix::sop {

namespace {

// How far up the chain a press may mean an ancestor instead of the element itself.
constexpr std::size_t kTargetSearchDepth = 5;
// The cut after whole words keeps fewer characters than this and the cut inside one long word
// keeps exactly this many, so a shortened label has at most 64 with its ellipsis.
constexpr std::size_t kLabelCutCharacters = 63;
constexpr std::size_t kLongLabelCharacters = 64;
constexpr std::size_t kLongLabelBytes = 31;
constexpr std::size_t kMaxUrlBytes = 2000;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// One code point and the half-open byte range [begin, end) it takes up in the text; code is
// negative for an ill-formed sequence.
struct Character {
  UChar32 code;
  std::size_t begin;
  std::size_t end;
};

// U8_NEXT moves past ill-formed bytes too, so the loop always ends. The ranges join without gaps,
// and cutting the text at them never splits a character.
std::vector<Character> characters_of(std::string_view text) {
  std::vector<Character> out;
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  while (at < length) {
    const std::int32_t begin = at;
    UChar32 code = 0;
    U8_NEXT(text.data(), at, length, code);
    out.push_back({code, static_cast<std::size_t>(begin), static_cast<std::size_t>(at)});
  }
  return out;
}

bool is_white(UChar32 code) { return code >= 0 && u_isUWhiteSpace(code); }

// A space is noted when a word ends but written only when the next one starts, so white space at
// both ends vanishes: "  Save \n as " becomes "Save as".
std::string collapse_white_space(std::string_view text) {
  std::string out;
  bool in_word = false;
  bool pending_space = false;
  for (const Character& c : characters_of(text)) {
    if (is_white(c.code)) {
      if (in_word) pending_space = true;
      in_word = false;
      continue;
    }
    if (pending_space) out.push_back(' ');
    pending_space = false;
    in_word = true;
    out.append(text.substr(c.begin, c.end - c.begin));
  }
  return out;
}

// The result is a view into the argument, whose storage must outlive it.
std::string_view trim(std::string_view text) {
  const auto characters = characters_of(text);
  std::size_t first = 0;
  while (first < characters.size() && is_white(characters[first].code)) ++first;
  std::size_t last = characters.size();
  while (last > first && is_white(characters[last - 1].code)) --last;
  if (first == last) return {};
  return text.substr(characters[first].begin, characters[last - 1].end - characters[first].begin);
}

// The negative codes of ill-formed bytes enter the ASCII branch and match none of its ranges. No
// letter or digit lies between U+0080 and U+00A9, so that range needs no lookup.
bool is_letter_or_digit(UChar32 code) {
  if (code < 0x80) return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (code < 0xAA) return false;
  if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC)) return true;
  const auto type = static_cast<UCharCategory>(u_charType(code));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Expects collapsed text, with single spaces between words, of at least 63 characters; the
// fallback below indexes the 63rd.
std::string cut_long_label(const std::string& text) {
  std::string kept;
  std::size_t kept_characters = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    const std::size_t word_characters = characters_of(word).size();
    const std::size_t separator = kept.empty() ? 0 : 1;
    // With 58 characters kept, a four-letter word would make 58 + 1 + 4 = 63 and ends the loop,
    // while a three-letter word still fits at 62.
    if (kept_characters + separator + word_characters >= kLabelCutCharacters) break;
    if (separator) kept.push_back(' ');
    kept.append(word);
    kept_characters += separator + word_characters;
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  // The first word alone has 63 characters or more, so it is cut inside, at the end of a code
  // point.
  if (kept.empty()) {
    const auto characters = characters_of(text);
    kept = text.substr(0, characters[kLabelCutCharacters - 1].end);
  }
  return kept + std::string(kEllipsis);
}

bool ascii_equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The pointers must not be null, though the optionals behind them may be empty. A text that cleans
// to nothing, such as "...", gives way to the next candidate.
std::optional<std::string> first_clean(std::initializer_list<const std::optional<std::string>*> candidates) {
  for (const auto* candidate : candidates) {
    if (!*candidate) continue;
    if (auto cleaned = clean_label_text(**candidate)) return cleaned;
  }
  return std::nullopt;
}

RoleClass class_of(const AccessibleNode& node) {
  return classify_ax_role(
      node.role, node.subrole ? std::optional<std::string_view>(*node.subrole) : std::optional<std::string_view>());
}

bool is_usable_frame(const std::optional<platform::Rect>& frame) {
  return frame && frame->width > 0 && frame->height > 0 && std::isfinite(frame->x) && std::isfinite(frame->y);
}

// A missing value or any other text, such as "2", is Indeterminate rather than being guessed as on
// or off.
CheckedState checked_state(const AccessibleNode& node) {
  if (!node.value) return CheckedState::Indeterminate;
  const std::string_view value = trim(*node.value);
  if (value == "true" || value == "1") return CheckedState::Checked;
  if (value == "false" || value == "0") return CheckedState::Unchecked;
  return CheckedState::Indeterminate;
}

}  // namespace

// An unlisted role becomes Other, which is not actionable, so the target search passes over it.
RoleClass classify_ax_role(std::string_view role, std::optional<std::string_view> subrole) {
  const bool is_tab_button = subrole && *subrole == "AXTabButton";
  if (role == "AXButton" || role == "AXMenuButton") return is_tab_button ? RoleClass::Tab : RoleClass::Button;
  if (role == "AXRadioButton") return is_tab_button ? RoleClass::Tab : RoleClass::RadioButton;
  if (role == "AXLink") return RoleClass::Link;
  if (role == "AXMenuItem") return RoleClass::MenuItem;
  if (role == "AXMenuBarItem") return RoleClass::MenuBarItem;
  if (role == "AXPopUpButton") return RoleClass::PopUpButton;
  if (role == "AXCheckBox" || role == "AXSwitch" || role == "AXToggle" || role == "AXDisclosureTriangle") {
    return RoleClass::Toggle;
  }
  if (role == "AXTab") return RoleClass::Tab;
  if (role == "AXTextField" || role == "AXTextArea" || role == "AXComboBox" || role == "AXSearchField" ||
      role == "AXSecureTextField") {
    return RoleClass::TextField;
  }
  if (role == "AXRow" || role == "AXCell" || role == "AXListItem" || role == "AXTreeItem" || role == "AXOutlineRow") {
    return RoleClass::Row;
  }
  if (role == "AXDockItem") return RoleClass::DockItem;
  if (role == "AXSlider" || role == "AXStepper" || role == "AXIncrementor") return RoleClass::Adjustable;
  if (role == "AXHeading" || role == "AXStaticText") return RoleClass::Text;
  if (role == "AXImage") return RoleClass::Image;
  return RoleClass::Other;
}

// Depends on the order of RoleClass: moving a value across Adjustable changes which elements can
// become targets.
bool is_actionable(RoleClass role_class) {
  return static_cast<int>(role_class) <= static_cast<int>(RoleClass::Adjustable);
}

// Colons outside the quotes go first, because a trailing colon would hide the closing quote:
// "Name": becomes Name.
std::optional<std::string> clean_label_text(std::string_view text) {
  std::string collapsed = collapse_white_space(text);
  std::string_view rest = collapsed;
  while (true) {
    if (rest.ends_with(':')) {
      rest.remove_suffix(1);
    } else if (rest.ends_with("\xEF\xBC\x9A")) {  // the fullwidth colon
      rest.remove_suffix(3);
    } else {
      break;
    }
  }
  rest = trim(rest);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kQuotes{{
      {"\xE2\x80\x9C", "\xE2\x80\x9D"},
      {"\"", "\""},
      {"\xE2\x80\x98", "\xE2\x80\x99"},
      {"'", "'"},
  }};
  // Only the first matching pair is removed. The size test keeps a lone quote mark, which both
  // starts and ends the text, from making the length below wrap around.
  for (const auto& [open, close] : kQuotes) {
    if (rest.size() >= open.size() + close.size() && rest.starts_with(open) && rest.ends_with(close)) {
      rest = trim(rest.substr(open.size(), rest.size() - open.size() - close.size()));
      break;
    }
  }
  std::string cleaned(rest);
  const auto characters = characters_of(cleaned);
  bool has_letter_or_digit = false;
  for (const Character& c : characters) has_letter_or_digit = has_letter_or_digit || is_letter_or_digit(c.code);
  if (!has_letter_or_digit) return std::nullopt;
  if (characters.size() > kLongLabelCharacters && cleaned.size() > kLongLabelBytes) return cut_long_label(cleaned);
  return cleaned;
}

bool is_secure_text_node(const AccessibleNode& node) {
  return node.role == "AXSecureTextField" || (node.subrole && *node.subrole == "AXSecureTextField") ||
         (node.role_description && ascii_equals_ignoring_case(*node.role_description, "secure text field"));
}

// The value is withheld where it is a secret or a state rather than a name: secure nodes, toggles
// and adjustables. A text field never offers its value here, since that is its content.
std::optional<std::string> node_label(const AccessibleNode& node, RoleClass role_class, bool allow_value) {
  static const std::optional<std::string> kNone;
  const bool value_allowed = allow_value && !is_secure_text_node(node) && role_class != RoleClass::Toggle &&
                             role_class != RoleClass::Adjustable;
  const std::optional<std::string>* value = value_allowed ? &node.value : &kNone;
  switch (role_class) {
    case RoleClass::TextField:
      return first_clean({&node.title, &node.title_element_text, &node.description, &node.placeholder, &node.help});
    case RoleClass::Text:
      return first_clean({value, &node.title, &node.description});
    default:
      return first_clean({&node.title, &node.description, &node.title_element_text, value, &node.help});
  }
}

std::optional<StepTarget> resolve_step_target(std::span<const AccessibleNode> chain) {
  if (chain.empty()) return std::nullopt;
  std::vector<RoleClass> classes;
  for (const AccessibleNode& node : chain) classes.push_back(class_of(node));
  const std::size_t searched = std::min(chain.size(), kTargetSearchDepth);

  // Stays 0 when none of the first five nodes is actionable, which makes the innermost element the
  // target.
  std::size_t k = 0;
  for (std::size_t i = 0; i < searched; ++i) {
    if (is_actionable(classes[i])) {
      k = i;
      break;
    }
  }

  // A nameless text field inside a row stands for the row, as with an editable name in a list. For
  // a field with value "report.txt" inside an AXCell, the target becomes the cell and the label
  // "report.txt". Secure fields are excluded, so their value is never read for this.
  bool field_value_used = false;
  std::size_t field = k;
  if (classes[k] == RoleClass::TextField && !is_secure_text_node(chain[k]) &&
      !node_label(chain[k], RoleClass::TextField, false)) {
    for (std::size_t i = k + 1; i < searched; ++i) {
      if (classes[i] == RoleClass::Row) {
        field_value_used = chain[field].value.has_value();
        k = i;
        break;
      }
    }
  }

  std::optional<std::string> label = node_label(chain[k], classes[k], true);
  if (!label && classes[k] == RoleClass::TextField && chain[k].subrole && *chain[k].subrole == "AXSearchField") {
    label = "Search";
  }
  // A row chosen through its field looks further even when it has a label of its own, which stays
  // only if the search finds nothing.
  if (!label || field_value_used) {
    if (k == 0) {
      // Only a target that is not actionable borrows a name from its ancestors, and never their
      // values. A nameless button stays without a label instead of taking that of its
      // surroundings.
      if (!is_actionable(classes[0])) {
        for (std::size_t i = 1; i < std::min(chain.size(), kTargetSearchDepth); ++i) {
          if (auto found = node_label(chain[i], classes[i], false)) {
            label = std::move(found);
            break;
          }
        }
      }
    } else {
      // Walks from the target back down to the pressed element, nearest first: a nameless button
      // over a static text with value "Save" gets "Save".
      for (std::size_t i = k; i-- > 0;) {
        std::optional<std::string> found;
        if (field_value_used && i == field) {
          // Read directly because node_label leaves out the value of a text field.
          if (chain[i].value) found = clean_label_text(*chain[i].value);
        } else {
          found = node_label(chain[i], classes[i], true);
        }
        if (found) {
          label = std::move(found);
          break;
        }
      }
    }
  }

  StepTarget target;
  target.label = std::move(label);
  if (classes[k] == RoleClass::MenuItem) {
    // Searches the whole chain, not just the first five nodes, since submenus can put the owner
    // far up. Parent menu items are passed over, and so is an owner without a label.
    for (std::size_t i = k + 1; i < chain.size(); ++i) {
      if (classes[i] != RoleClass::Button && classes[i] != RoleClass::MenuBarItem &&
          classes[i] != RoleClass::PopUpButton) {
        continue;
      }
      if (auto container = node_label(chain[i], RoleClass::Button, false)) {
        target.container_label = std::move(container);
        target.container_is_menu_bar = classes[i] == RoleClass::MenuBarItem;
        break;
      }
    }
  }
  if (classes[k] == RoleClass::Toggle) target.checked = checked_state(chain[k]);
  target.role = chain[k].role;
  target.subrole = chain[k].subrole;
  target.role_description = chain[k].role_description;
  // The innermost frame is used only when the target has none; a frame that is present but
  // unusable is kept and marked invalid.
  const std::optional<platform::Rect>& frame = chain[k].frame ? chain[k].frame : chain[0].frame;
  target.frame_valid = is_usable_frame(frame);
  if (frame) target.frame = *frame;
  // Covers every node from the pressed element up to the target, so a password field inside a
  // chosen row still marks the step secure.
  for (std::size_t i = 0; i <= k; ++i) target.secure = target.secure || is_secure_text_node(chain[i]);
  target.role_class = classes[k];
  return target;
}

// An address with a user name or password is refused whole, not stripped.
std::optional<std::string> step_page_url(std::string_view reported) {
  auto url = platform::parse_url(trim(reported));
  if (!url || (url->scheme != "http" && url->scheme != "https") || !url->host || url->host->empty() ||
      !url->username.empty() || !url->password.empty()) {
    return std::nullopt;
  }
  // The limit applies to this serialised form, which is the one returned, not to the reported
  // text.
  std::string text = url->href();
  if (text.size() > kMaxUrlBytes) return std::nullopt;
  return text;
}

}  // namespace vantorix::sop
