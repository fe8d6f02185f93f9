// The guide draft store against the plain file work under it, each pair in one loop, turn about,
// so the disk's moods fall on both alike; the ratio is of their total wall times.
//  - Listing 1,000 drafts of 50 events, as the library does on every visit, against `cat` of the
//    same files: at most 3×.
//  - Saving then opening a 500-step guide against Python writing, fsyncing and reading its
//    bytes: at most 3×.
#include "common/json/json.h"
#include "sop/file/capture_file.h"
#include "sop/store/draft_store.h"

#include "timed_run.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace json = vantorix::common::json;
namespace sop = vantorix::sop;
using vantorix::bench::Clock;

// With 50 events in each draft, the planted folder holds 1,000 × 50 = 50,000 events in all.
constexpr int kDrafts = 1000;
constexpr int kEvents = 50;
constexpr int kSteps = 500;

// mkdtemp writes the unique ending over the six X's in place, so it needs the string's own
// writable buffer. The folder outlives this call, and each benchmark removes its own at its end.
fs::path temporary_folder() {
  std::string pattern = (fs::temp_directory_path() / "vantorix-bench-XXXXXX").string();
  return fs::path(::mkdtemp(pattern.data()));
}

// The fixed prefix is 24 characters and the zero-padded number 12, so 36 plus the terminating null
// fill the buffer exactly. Number 7 ends in 000000000007, and different numbers give different
// ids.
std::string draft_id(int n) {
  char id[37];
  std::snprintf(id, sizeof id, "0f8fad5b-d9cb-469f-a165-%012d", n);
  return id;
}

sop::SopCaptureFile capture_of(const std::string& id, int n) {
  sop::SopCaptureFile capture;
  capture.id = id;
  // The product is reduced before the sum, so creation times stay within 100 seconds of the base
  // and do not follow the ids: draft 1 gets an offset of 997 ms, draft 101 gets 100697 % 100000 =
  // 697 ms.
  capture.created_at = 1700000000000 + static_cast<std::uint64_t>(n) * 997 % 100000;
  capture.updated_at = capture.created_at + 60000;
  for (int e = 0; e < kEvents; ++e) {
    sop::CaptureEvent event;
    event.t_ms = static_cast<std::uint64_t>(e) * 1500;
    event.target = sop::CaptureTarget{.label = "Button " + std::to_string(e), .role = "button",
                                      .rect = vantorix::platform::Rect{100, 200, 80, 24}, .app = "Files",
                                      .window_title = "Documents"};
    // The middle of the target's rectangle: 100 + 80 / 2 = 140 and 200 + 24 / 2 = 212.
    event.point = sop::Point{140, 212};
    // The first eight characters of the id are the same for every draft here, so these asset ids
    // are unique only within one capture. The pixel size is the bounds times the ratio: 1440 × 2 =
    // 2880 and 900 × 2 = 1800.
    event.screenshot = sop::CaptureShot{.asset_id = id.substr(0, 8) + "-" + std::to_string(e), .width = 2880,
                                        .height = 1800, .pixel_ratio = 2, .display_id = 1,
                                        .bounds = {0, 0, 1440, 900}, .frame_age_ms = 12};
    event.at = capture.created_at + event.t_ms;
    capture.events.push_back(std::move(event));
  }
  return capture;
}

// The document a review keeps for a long guide: every step with its screenshot, target and texts.
json::Value guide_of(int steps) {
  json::Value blocks = json::Value::array();
  for (int s = 0; s < steps; ++s) {
    json::Value image = json::Value::object();
    image.set("assetId", "3fa9c0d2-" + std::to_string(s));
    image.set("width", 2880);
    image.set("height", 1800);
    image.set("viewMode", "auto");
    image.set("click", *json::parse(R"({"x":140.5,"y":212.25})"));
    json::Value block = json::Value::object();
    // Starting from a twelve-digit number keeps all the step ids the same length.
    block.set("id", "step-" + std::to_string(100000000000 + s));
    block.set("kind", "step");
    block.set("text", "Click **Button " + std::to_string(s) + "** in the toolbar");
    // Over 500 steps these descriptions alone add 150,000 bytes to the document.
    block.set("description", std::string(300, 'd'));
    block.set("action", *json::parse(R"({"type":"click"})"));
    block.set("target", *json::parse(R"({"label":"Button","role":"button","rect":{"x":100,"y":200,"width":80,"height":24},"app":"Files"})"));
    block.set("image", std::move(image));
    block.set("timestampMs", s * 1500);
    blocks.push_back(std::move(block));
  }
  json::Value document = json::Value::object();
  document.set("version", 1);
  document.set("title", "A long guide");
  document.set("blocks", std::move(blocks));
  return document;
}

void BM_ListDraftsAgainstCat(benchmark::State& state) {
  const fs::path sops = temporary_folder();
  // The shell takes the first argument after the script as its own name, so the last "cat" fills
  // that place and the paths added below become "$@". One cat process then reads all the files,
  // and the quotes keep each path whole.
  std::vector<std::string> cat = {"/bin/sh", "-c", "cat \"$@\" > /dev/null", "cat"};
  for (int n = 0; n < kDrafts; ++n) {
    const std::string id = draft_id(n);
    if (!sop::write_sop_capture(sops / id, capture_of(id, n))) state.SkipWithError("could not plant the drafts");
    cat.push_back((sops / id / std::string(sop::kCaptureFileName)).string());
  }
  std::chrono::nanoseconds listings{0};
  std::chrono::nanoseconds cats{0};
  for (auto _ : state) {
    const auto started = Clock::now();
    auto drafts = sop::list_sop_drafts(sops);
    // This reading ends the listing's time and starts cat's. The size check comes after the last
    // reading, so it is charged to neither.
    const auto listed = Clock::now();
    vantorix::bench::run_seconds(cat);
    const auto ended = Clock::now();
    if (drafts.size() != kDrafts) state.SkipWithError("the listing missed drafts");
    benchmark::DoNotOptimize(drafts);
    listings += listed - started;
    cats += ended - listed;
  }
  // The counters are set as plain values, so the mean is worked out here: 50,000,000 ns over 2
  // iterations gives 25 ms.
  const auto per_iteration = [&](std::chrono::nanoseconds total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["list_ms"] = per_iteration(listings);
  state.counters["cat_ms"] = per_iteration(cats);
  // Long iterations weigh more than in a mean of ratios: 10 ms against 5 and 10 against 20 give 20
  // / 25 = 0.8, not 1.25.
  state.counters["ratio"] = static_cast<double>(listings.count()) / static_cast<double>(cats.count());
  fs::remove_all(sops);
}
// The library's own wall time covers both halves of an iteration; the counters tell them apart.
BENCHMARK(BM_ListDraftsAgainstCat)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveAndOpenAgainstPython(benchmark::State& state) {
  const fs::path sops = temporary_folder();
  const std::string id = draft_id(1);
  if (!sop::write_sop_capture(sops / id, capture_of(id, 1))) state.SkipWithError("could not plant the draft");
  const json::Value document = guide_of(kSteps);
  const std::string text = json::to_pretty(document);
  const fs::path peer_file = sops / "peer.json";
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // Python first opens it.
  std::ofstream(sops / "bytes.json", std::ios::binary) << text;
  // The flush must come before fsync, which would miss bytes still in Python's buffer. A failed
  // assert ends the program with an error, and run_seconds then throws. Starting the interpreter
  // is part of each timed run.
  const std::vector<std::string> python = {
      vantorix::test_support::find_program("python3").value_or("/usr/bin/python3"), "-c",
      "import os,sys\n"
      "data=open(sys.argv[1],'rb').read()\n"
      "with open(sys.argv[2],'wb') as f:\n f.write(data); f.flush(); os.fsync(f.fileno())\n"
      "assert open(sys.argv[2],'rb').read()==data\n",
      (sops / "bytes.json").string(), peer_file.string()};
  sop::SopStoreLock lock;
  std::chrono::nanoseconds stores{0};
  std::chrono::nanoseconds peers{0};
  for (auto _ : state) {
    const auto started = Clock::now();
    auto saved = sop::save_sop_document(sops, lock, {.id = id, .document = document, .base_revision = std::nullopt});
    auto opened = sop::get_sop_draft(sops, id);
    // Turning the opened guide into text falls inside the timed part, so the store's figure covers
    // saving, opening and serialising.
    if (opened) benchmark::DoNotOptimize(json::to_compact(*opened));
    const auto stored = Clock::now();
    vantorix::bench::run_seconds(python);
    const auto ended = Clock::now();
    if (!saved || !opened) state.SkipWithError("the save or the opening failed");
    stores += stored - started;
    peers += ended - stored;
  }
  const auto per_iteration = [&](std::chrono::nanoseconds total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["save_open_ms"] = per_iteration(stores);
  state.counters["python_ms"] = per_iteration(peers);
  state.counters["ratio"] = static_cast<double>(stores.count()) / static_cast<double>(peers.count());
  // The size of the indented text, which is what Python writes and reads back.
  state.counters["bytes"] = static_cast<double>(text.size());
  fs::remove_all(sops);
}
BENCHMARK(BM_SaveAndOpenAgainstPython)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
