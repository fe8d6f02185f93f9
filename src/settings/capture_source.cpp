/*
 * Turns a JSON value into a CaptureSource. The value is first split into its "kind" tag and the
 * remaining body, then the tag picks the target type that reads the body. An error from either
 * step is returned as it is.
 */
#include "settings/capture_source.h"

#include "common/json/messages.h"
#include "common/json/tagged_value.h"

#include <array>
#include <string_view>

namespace vantorix::settings {

namespace {

namespace messages = json::messages;

constexpr std::string_view kTagKey = "kind";
constexpr std::array<std::string_view, 3> kKinds = {"display", "window", "area"};
constexpr std::string_view kAreaVariantName = "variant CaptureSource::Area";

template <class Target>
json::ReadResult<CaptureSource> read_target(const json::Value& body) {
  auto target = json::from_value<Target>(body);
  if (!target) return target.error();
  return CaptureSource{*std::move(target)};
}

// Reads through the codec's named form so that errors speak of the Area variant, as the records of
// the other two targets do by their own names.
json::ReadResult<CaptureSource> read_area_target(const json::Value& body) {
  json::ValueReader reader(body);
  AreaSelection area;
  if (!json::Codec<AreaSelection>::read_named(reader, area, kAreaVariantName)) return reader.take_error();
  return CaptureSource{area};
}

}  // namespace

json::ReadResult<CaptureSource> read_capture_source(const json::Value& value) {
  auto tagged = json::split_tagged_value(value, kTagKey, json::Codec<CaptureSource>::expected());
  if (!tagged) return tagged.error();
  const std::string& text = tagged->tag;
  // The indices rely on the order of kKinds, which also supplies the names for the error below.
  if (text == kKinds[0]) return read_target<DisplayTarget>(tagged->body);
  if (text == kKinds[1]) return read_target<WindowTarget>(tagged->body);
  if (text == kKinds[2]) return read_area_target(tagged->body);
  return json::Error(messages::unknown_variant(text, kKinds));
}

}  // namespace vantorix::settings
