#include "settings/capture_source.h"

#include "common/json/messages.h"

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

json::ReadResult<CaptureSource> read_area_target(const json::Value& body) {
  json::ValueReader reader(body);
  AreaSelection area;
  if (!json::Codec<AreaSelection>::read_named(reader, area, kAreaVariantName)) return reader.take_error();
  return CaptureSource{area};
}

}  // namespace

json::ReadResult<CaptureSource> read_capture_source(const json::Value& value) {
  const json::Value* kind = nullptr;
  json::Value body;
  if (value.is_object()) {
    kind = value.find(kTagKey);
    body = json::Value::object();
    for (const auto& member : value.members()) {
      if (member.key != kTagKey) body.set(member.key, member.value);
    }
  } else if (value.is_array()) {
    const auto& elements = value.as_array();
    if (!elements.empty()) kind = &elements.front();
    body = json::Value::array(elements.empty() ? json::Value::Array{} : json::Value::Array(elements.begin() + 1, elements.end()));
  } else {
    json::ValueReader reader(value);
    (void)reader.fail_invalid_type(json::Codec<CaptureSource>::expected());
    return reader.take_error();
  }

  if (!kind) return json::Error(messages::missing_field(kTagKey));
  if (!kind->is_string()) {
    json::ValueReader reader(*kind);
    (void)reader.fail_invalid_type("variant identifier");
    return reader.take_error();
  }
  const std::string& text = kind->as_string();
  if (text == kKinds[0]) return read_target<DisplayTarget>(body);
  if (text == kKinds[1]) return read_target<WindowTarget>(body);
  if (text == kKinds[2]) return read_area_target(body);
  return json::Error(messages::unknown_variant(text, kKinds));
}

}  // namespace vantorix::settings
