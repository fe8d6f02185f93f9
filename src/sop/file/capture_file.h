#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "platform/geometry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `capture.json` of a guide draft: the record of the capture that made the draft. Keys are
// written in the order declared here, every key always (an absent value as null), so a reader of
// another build finds every field where it expects it. Reading skips unknown keys, refuses a key
// given twice, and accepts the positional array form and the one-key form of the two enumerations.
namespace vantorix::sop {

namespace json = common::json;
using platform::Rect;

// A press point in pixels of the event's screenshot.
struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

constexpr auto json_record(json::Tag<Point>) {
  return json::record<Point>("Point", json::required("x", &Point::x), json::required("y", &Point::y));
}

inline constexpr std::string_view kCaptureFileName = "capture.json";
inline constexpr std::string_view kCaptureFormat = "vantorix.sop-capture";
inline constexpr std::uint32_t kCaptureVersion = 1;
inline constexpr std::string_view kSopNoLongerExists = "That SOP no longer exists";
inline constexpr std::string_view kNotAVantorixSop = "Not a Vantorix SOP";

// Add new values at the end: stored files keep their names.
enum class CaptureStatus { Capturing, Done };
constexpr auto json_enum(json::Tag<CaptureStatus>) {
  return json::variants<CaptureStatus>({{CaptureStatus::Capturing, "capturing"}, {CaptureStatus::Done, "done"}});
}

enum class CaptureEventType { Click, DoubleClick, RightClick, Type, Key, Select, Check, Uncheck, Drag };
constexpr auto json_enum(json::Tag<CaptureEventType>) {
  return json::variants<CaptureEventType>({{CaptureEventType::Click, "click"},
                                           {CaptureEventType::DoubleClick, "double_click"},
                                           {CaptureEventType::RightClick, "right_click"},
                                           {CaptureEventType::Type, "type"},
                                           {CaptureEventType::Key, "key"},
                                           {CaptureEventType::Select, "select"},
                                           {CaptureEventType::Check, "check"},
                                           {CaptureEventType::Uncheck, "uncheck"},
                                           {CaptureEventType::Drag, "drag"}});
}

// The element under an event. Rectangles are in pixels of the event's screenshot.
struct CaptureTarget {
  std::optional<std::string> label{};
  std::optional<std::string> role{};
  std::optional<Rect> rect{};
  std::optional<std::string> app{};
  std::optional<std::string> window_title{};
  std::optional<std::string> url{};

  bool is_empty() const { return !label && !role && !rect && !app && !window_title && !url; }
  friend bool operator==(const CaptureTarget&, const CaptureTarget&) = default;
};

constexpr auto json_record(json::Tag<CaptureTarget>) {
  return json::record<CaptureTarget>(
      "CaptureTarget", json::defaulted("label", &CaptureTarget::label), json::defaulted("role", &CaptureTarget::role),
      json::defaulted("rect", &CaptureTarget::rect), json::defaulted("app", &CaptureTarget::app),
      json::defaulted("windowTitle", &CaptureTarget::window_title), json::defaulted("url", &CaptureTarget::url));
}

// An area of a screenshot suggested for blurring, in pixels of the image.
struct Suggestion {
  std::string id;
  Rect rect{};
  std::string kind;
  std::string source;

  friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

constexpr auto json_record(json::Tag<Suggestion>) {
  return json::record<Suggestion>("Suggestion", json::required("id", &Suggestion::id),
                                  json::required("rect", &Suggestion::rect), json::required("kind", &Suggestion::kind),
                                  json::required("source", &Suggestion::source));
}

// The screenshot of one event: `assets/<assetId>.png` of the draft folder.
struct CaptureShot {
  std::string asset_id;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double pixel_ratio = 1;
  std::uint32_t display_id = 0;
  Rect bounds{};  // global points
  std::uint64_t frame_age_ms = 0;
  std::vector<Suggestion> suggested_redactions{};

  friend bool operator==(const CaptureShot&, const CaptureShot&) = default;
};

constexpr auto json_record(json::Tag<CaptureShot>) {
  return json::record<CaptureShot>(
      "CaptureShot", json::required("assetId", &CaptureShot::asset_id), json::required("width", &CaptureShot::width),
      json::required("height", &CaptureShot::height), json::required("pixelRatio", &CaptureShot::pixel_ratio),
      json::required("displayId", &CaptureShot::display_id), json::required("bounds", &CaptureShot::bounds),
      json::required("frameAgeMs", &CaptureShot::frame_age_ms),
      json::defaulted("suggestedRedactions", &CaptureShot::suggested_redactions));
}

struct CaptureEvent {
  std::uint64_t t_ms = 0;  // since the capture started
  CaptureEventType type = CaptureEventType::Click;
  std::optional<CaptureTarget> target{};
  std::optional<Point> point{};  // pixels of the screenshot
  std::optional<std::string> value{};
  bool secure = false;
  std::optional<std::string> container{};
  std::optional<std::string> container_role{};
  std::optional<CaptureShot> screenshot{};
  std::uint64_t at = 0;  // Unix milliseconds

  friend bool operator==(const CaptureEvent&, const CaptureEvent&) = default;
};

constexpr auto json_record(json::Tag<CaptureEvent>) {
  return json::record<CaptureEvent>(
      "CaptureEvent", json::required("tMs", &CaptureEvent::t_ms), json::required("type", &CaptureEvent::type),
      json::defaulted("target", &CaptureEvent::target), json::defaulted("point", &CaptureEvent::point),
      json::defaulted("value", &CaptureEvent::value), json::defaulted("secure", &CaptureEvent::secure),
      json::defaulted("container", &CaptureEvent::container),
      json::defaulted("containerRole", &CaptureEvent::container_role),
      json::defaulted("screenshot", &CaptureEvent::screenshot), json::required("at", &CaptureEvent::at));
}

// A word of a recognised line: [start, end) in UTF-16 code units of the line's text.
struct OcrWord {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  Rect rect{};  // pixels of the image

  friend bool operator==(const OcrWord&, const OcrWord&) = default;
};

constexpr auto json_record(json::Tag<OcrWord>) {
  return json::record<OcrWord>("OcrWord", json::required("start", &OcrWord::start),
                               json::required("end", &OcrWord::end), json::required("rect", &OcrWord::rect));
}

struct OcrLine {
  std::string text;
  Rect rect{};  // pixels of the image, origin at its top-left corner
  std::vector<OcrWord> words{};

  friend bool operator==(const OcrLine&, const OcrLine&) = default;
};

constexpr auto json_record(json::Tag<OcrLine>) {
  return json::record<OcrLine>("OcrLine", json::required("text", &OcrLine::text),
                               json::required("rect", &OcrLine::rect), json::defaulted("words", &OcrLine::words));
}

struct CaptureDisplay {
  std::uint32_t id = 0;
  double x = 0;  // global points
  double y = 0;
  double width = 0;
  double height = 0;
  double scale = 1;  // pixels per point

  friend bool operator==(const CaptureDisplay&, const CaptureDisplay&) = default;
};

constexpr auto json_record(json::Tag<CaptureDisplay>) {
  return json::record<CaptureDisplay>(
      "CaptureDisplay", json::required("id", &CaptureDisplay::id), json::required("x", &CaptureDisplay::x),
      json::required("y", &CaptureDisplay::y), json::required("width", &CaptureDisplay::width),
      json::required("height", &CaptureDisplay::height), json::required("scale", &CaptureDisplay::scale));
}

// Nearest-rank percentiles of the step pipeline's timings, in milliseconds; none without samples.
struct LatencyStats {
  std::uint64_t samples = 0;  // step screenshots written
  std::optional<std::uint64_t> accessibility_p50{};
  std::optional<std::uint64_t> accessibility_p95{};
  std::optional<std::uint64_t> frame_p50{};
  std::optional<std::uint64_t> frame_p95{};
  std::optional<std::uint64_t> saved_p50{};
  std::optional<std::uint64_t> saved_p95{};
  std::optional<std::uint64_t> frame_age_p50{};
  std::optional<std::uint64_t> frame_age_p95{};
  std::optional<std::uint64_t> ocr_p50{};
  std::optional<std::uint64_t> ocr_p95{};

  friend bool operator==(const LatencyStats&, const LatencyStats&) = default;
};

constexpr auto json_record(json::Tag<LatencyStats>) {
  using L = LatencyStats;
  return json::record<L>("LatencyStats", json::defaulted("samples", &L::samples),
                         json::defaulted("accessibilityP50", &L::accessibility_p50),
                         json::defaulted("accessibilityP95", &L::accessibility_p95),
                         json::defaulted("frameP50", &L::frame_p50), json::defaulted("frameP95", &L::frame_p95),
                         json::defaulted("savedP50", &L::saved_p50), json::defaulted("savedP95", &L::saved_p95),
                         json::defaulted("frameAgeP50", &L::frame_age_p50),
                         json::defaulted("frameAgeP95", &L::frame_age_p95), json::defaulted("ocrP50", &L::ocr_p50),
                         json::defaulted("ocrP95", &L::ocr_p95));
}

struct CaptureInfo {
  std::string app_version{};
  std::uint64_t duration_ms = 0;
  std::vector<CaptureDisplay> displays{};
  bool accessibility = false;  // clicked elements were described through the accessibility bus
  bool typing = false;         // key presses were captured
  bool typed_text = false;     // step text may show what was typed
  bool suggest_blur = false;
  LatencyStats latency{};

  friend bool operator==(const CaptureInfo&, const CaptureInfo&) = default;
};

constexpr auto json_record(json::Tag<CaptureInfo>) {
  using C = CaptureInfo;
  return json::record<C>("CaptureInfo", json::defaulted("appVersion", &C::app_version),
                         json::defaulted("durationMs", &C::duration_ms), json::defaulted("displays", &C::displays),
                         json::defaulted("accessibility", &C::accessibility), json::defaulted("typing", &C::typing),
                         json::defaulted("typedText", &C::typed_text), json::defaulted("suggestBlur", &C::suggest_blur),
                         json::defaulted("latency", &C::latency));
}

// Recognised lines per screenshot asset id; written in ascending byte order of the ids.
using OcrMap = std::map<std::string, std::vector<OcrLine>>;

struct SopCaptureFile {
  std::string format{kCaptureFormat};
  std::uint32_t version = kCaptureVersion;
  std::string id;
  std::uint64_t created_at = 0;
  std::uint64_t updated_at = 0;
  CaptureStatus status = CaptureStatus::Done;
  std::vector<CaptureEvent> events{};
  OcrMap ocr{};
  CaptureInfo capture{};

  friend bool operator==(const SopCaptureFile&, const SopCaptureFile&) = default;
};

constexpr auto json_record(json::Tag<SopCaptureFile>) {
  using F = SopCaptureFile;
  return json::record<F>("SopCaptureFile", json::required("format", &F::format), json::required("version", &F::version),
                         json::required("id", &F::id), json::required("createdAt", &F::created_at),
                         json::required("updatedAt", &F::updated_at), json::defaulted("status", &F::status),
                         json::defaulted("events", &F::events), json::defaulted("ocr", &F::ocr),
                         json::defaulted("capture", &F::capture));
}

// The file form: pretty JSON with two-space indentation, every float made finite first (a
// non-finite float would be written as null, which no reader takes back).
std::string capture_file_text(SopCaptureFile file);
// The compact form of a list of events, as the capture state and the draft reply carry it.
std::string compact_capture_events(std::vector<CaptureEvent> events);
// Replaces every non-finite float of the events by 0, so that they can be written and read back.
void make_floats_finite(std::vector<CaptureEvent>& events);

// Writes `capture.json` into the draft folder, creating the folder when it is missing. Fails with
// a File error; the earlier file then stays as it was.
// Thread-safe for different folders; one capture's writes never overlap.
common::Result<void> write_sop_capture(const std::filesystem::path& draft_folder, SopCaptureFile file);

// Reads `capture.json` of the draft folder. Fails with "That SOP no longer exists" when it cannot
// be read, a Project data error with the reader's text when it does not read as the format, and
// "Not a Vantorix SOP" for another format id. Neither `version` nor `status` is checked.
common::Result<SopCaptureFile> read_sop_capture(const std::filesystem::path& draft_folder);
// The same rules over text already in memory (the fuzz target feeds it).
common::Result<SopCaptureFile> parse_sop_capture(std::string_view text);

}  // namespace vantorix::sop
