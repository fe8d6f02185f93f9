#pragma once

#include "platform/geometry.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the desktop's accessibility tree says of the element under a point or with the keyboard
// focus, in one role vocabulary whatever the toolkit: "AXButton", "AXTextField",
// "AXSecureTextField", "AXCheckBox", "AXTab", "AXCell", "AXWebArea" and the others of the
// classification the guide steps use. Frames are in global points.
namespace vantorix::platform {

// One element of the chain from an element up to its window.
struct AccessibleNode {
  std::optional<Rect> frame{};  // none unless both sides are positive
  std::string role = "AXUnknown";
  std::optional<std::string> subrole{};
  std::optional<std::string> role_description{};
  std::optional<std::string> title{};        // the accessible name
  std::optional<std::string> description{};  // the accessible description
  std::optional<std::string> value{};        // a text's content, a value's number as text, "1"/"0" for a state
  std::optional<std::string> placeholder{};
  std::optional<std::string> help{};
  std::optional<std::string> title_element_text{};  // the text of the element that labels it

  friend bool operator==(const AccessibleNode&, const AccessibleNode&) = default;
};

// An element described from the element itself up: at most seven nodes, ending at its window.
struct AccessibleElement {
  std::optional<Rect> window_frame{};
  std::vector<AccessibleNode> chain{};
  std::optional<std::string> app_name{};
  std::optional<std::string> window_title{};
  std::optional<std::string> document_url{};  // as the document reports it, not yet checked
  std::int32_t process_id = 0;

  friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

// The application whose window is active.
struct FrontmostApplication {
  std::int32_t process_id = 0;
  std::optional<std::string> name{};

  friend bool operator==(const FrontmostApplication&, const FrontmostApplication&) = default;
};

// Thread-safe: the SOP step builder asks from its own thread while commands probe the state.
// Every question is bounded by `reply_timeout`; an element that does not answer in time, a
// missing attribute or a dead element give none (or the attribute left out), never an error.
class Accessibility {
 public:
  virtual ~Accessibility() = default;

  // Whether elements can be read now: the accessibility bus runs and its registry answers.
  virtual bool is_allowed() = 0;
  // Asks the desktop to enable accessibility; true when it is allowed afterwards.
  virtual bool request_allowed() = 0;

  // The deepest element under the point, in the top-level window under it by stacking order.
  virtual std::optional<AccessibleElement> element_at(Point point, std::chrono::milliseconds reply_timeout) = 0;
  // The element that has the keyboard focus, as the latest focus change announced it.
  virtual std::optional<AccessibleElement> focused_element(std::chrono::milliseconds reply_timeout) = 0;
  // The application of the active window; none when the desktop does not say.
  virtual std::optional<FrontmostApplication> frontmost_application() = 0;
};

}  // namespace vantorix::platform
