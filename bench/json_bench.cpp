// Reading and writing a 1 MB project-like record with our JSON layer, beside nlohmann-json's
// parse and dump of the same text as the reference.
#include "common/json/json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace json = vantorix::common::json;

struct Segment {
  std::uint64_t start_ms = 0;
  std::uint64_t end_ms = 0;
  std::string text;
  double confidence = 0;
};
// Ties JSON keys to members through member pointers, so the camelCase key and the snake_case field
// can differ. The unnamed tag argument carries only a type, which picks the right overload.
// Because the return type is auto, the body has to stand before any code that uses it.
constexpr auto json_record(json::Tag<Segment>) {
  return json::record<Segment>("Segment", json::required("startMs", &Segment::start_ms),
                               json::required("endMs", &Segment::end_ms), json::required("text", &Segment::text),
                               json::defaulted("confidence", &Segment::confidence));
}

struct Version {
  std::string id;
  std::string title;
  std::uint64_t created_at = 0;
  std::uint64_t edit_revision = 0;
  std::optional<std::string> thumbnail;
  // Held as a generic tree, so clip data of any shape can sit here without a record type of its
  // own.
  json::Value edit_state;
};
constexpr auto json_record(json::Tag<Version>) {
  return json::record<Version>("Version", json::required("id", &Version::id), json::required("title", &Version::title),
                               json::required("createdAt", &Version::created_at),
                               json::defaulted("editRevision", &Version::edit_revision),
                               json::optional("thumbnail", &Version::thumbnail),
                               json::defaulted("editState", &Version::edit_state));
}

struct Project {
  std::string schema;
  std::string id;
  std::string title;
  std::uint64_t created_at = 0;
  std::uint64_t updated_at = 0;
  std::uint64_t duration_ms = 0;
  bool has_audio = false;
  std::vector<Segment> segments;
  std::vector<Version> versions;
  json::Value edit_state;
};
constexpr auto json_record(json::Tag<Project>) {
  return json::record<Project>("Project", json::required("schema", &Project::schema), json::required("id", &Project::id),
                               json::required("title", &Project::title), json::required("createdAt", &Project::created_at),
                               json::required("updatedAt", &Project::updated_at),
                               json::defaulted("durationMs", &Project::duration_ms),
                               json::defaulted("hasAudio", &Project::has_audio),
                               json::defaulted("segments", &Project::segments),
                               json::defaulted("versions", &Project::versions),
                               json::defaulted("editState", &Project::edit_state));
}

// Builds one clip purely from its index, with no randomness. Index 5 gives startMs 5000, endMs
// 5950, speed 1.25, muted false, and zoom x 0.25, y 0.625. The fractions are multiples of 1/8,
// which a double holds exactly.
json::Value clip_state(int index) {
  json::Value clip = json::Value::object();
  clip.set("id", "clip-" + std::to_string(index));
  clip.set("startMs", index * 1000);
  clip.set("endMs", index * 1000 + 950);
  clip.set("speed", 1.0 + (index % 4) * 0.25);
  clip.set("muted", index % 3 == 0);
  json::Value zoom = json::Value::object();
  zoom.set("scale", 1.5);
  zoom.set("x", 0.25 * (index % 4));
  zoom.set("y", 0.125 * (index % 8));
  clip.set("zoom", std::move(zoom));
  return clip;
}

Project sample_project() {
  Project p;
  p.schema = "vantorix.desktop.project";
  p.id = "8f14e45f-ceea-467f-a0e6-0123456789ab";
  // The quotes need escaping in JSON and the accented letters and dash take several bytes in
  // UTF-8, so the strings are not all plain ASCII.
  p.title = "Quarterly walkthrough \"draft\" — ünïcode";
  p.created_at = 1765000000000;
  p.updated_at = 1765000123456;
  p.duration_ms = 3600000;
  p.has_audio = true;
  for (int i = 0; i < 7000; ++i) {
    // The braces fill the fields in declaration order, so reordering Segment would break this. The
    // remainder is taken before the division, and 100.0 keeps that in floating point: i = 73 gives
    // 0.5 + 23 / 100.0 = 0.73. The tab in the text has to be written as an escape.
    p.segments.push_back(Segment{static_cast<std::uint64_t>(i) * 900, static_cast<std::uint64_t>(i) * 900 + 850,
                                 "Segment number " + std::to_string(i) + " says something\twith an escape", 0.5 + i % 50 / 100.0});
  }
  json::Value clips = json::Value::array();
  for (int i = 0; i < 1200; ++i) clips.push_back(clip_state(i));
  p.edit_state = json::Value::object();
  p.edit_state.set("clips", clips);
  p.edit_state.set("aspect", "16:9");
  // Ten versions of 60 clips add 600 nested clips to the 1,200 of the project's own edit state.
  for (int v = 0; v < 10; ++v) {
    json::Value small = json::Value::object();
    json::Value few = json::Value::array();
    for (int i = 0; i < 60; ++i) few.push_back(clip_state(i));
    small.set("clips", std::move(few));
    // The u suffix keeps the sum unsigned; a signed sum with a variable would be a narrowing that
    // braces reject.
    p.versions.push_back(Version{"v" + std::to_string(v), "Version " + std::to_string(v), 1765000000000u + v,
                                 static_cast<std::uint64_t>(v), std::nullopt, std::move(small)});
  }
  return p;
}

// The text is built on the first call and kept, so the benchmarks share the same bytes. Callers
// that parse it fetch it before their timed loop, which leaves the building out of the figures.
const std::string& document() {
  static const std::string text = json::to_compact(sample_project());
  return text;
}

void BM_OurReadRecord(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    auto project = json::from_text<Project>(text);
    if (!project) state.SkipWithError(project.error().display().c_str());
    benchmark::DoNotOptimize(project);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OurReadRecord);

// Stops at the generic tree, which makes it the counterpart of BM_NlohmannParse; BM_OurReadRecord
// fills the typed structs instead.
void BM_OurParseTree(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    auto value = json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OurParseTree);

void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    auto value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParse);

void BM_OurWritePretty(benchmark::State& state) {
  // Read back before the loop, so only the writing is timed.
  const Project project = *json::from_text<Project>(document());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = json::to_pretty(project);
    // The same record is written each time, so the last size holds for every pass. Indented output
    // is longer than the compact document, whose size would understate the rate.
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_OurWritePretty);

void BM_NlohmannDumpPretty(benchmark::State& state) {
  const auto value = nlohmann::json::parse(document());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = value.dump(2);
    // Measured from this library's own output, since its layout need not match ours byte for byte.
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NlohmannDumpPretty);

void BM_OurWriteCompact(benchmark::State& state) {
  const Project project = *json::from_text<Project>(document());
  for (auto _ : state) {
    std::string out = json::to_compact(project);
    benchmark::DoNotOptimize(out);
  }
  // The document itself came from to_compact, so its size serves as the byte count without
  // measuring each output.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_OurWriteCompact);

void BM_NlohmannDumpCompact(benchmark::State& state) {
  const auto value = nlohmann::json::parse(document());
  for (auto _ : state) {
    std::string out = value.dump();
    benchmark::DoNotOptimize(out);
  }
  // Uses the same byte count as BM_OurWriteCompact, so the ratio of the two rates is purely a
  // ratio of times, even if the two outputs differ in length.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_NlohmannDumpCompact);

}  // namespace
