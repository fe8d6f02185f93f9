// Listing a library of 1,000 projects, as `list_projects` does on every visit of the library
// screen: each project's record read and parsed, its folder walked for its size, the entries built.
// The figure must stay well under 100 ms.
#include "library/project/library.h"
#include "library/project/project_commands.h"
#include "library/project/project_store.h"
#include "platform/linux/gio_trash.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace library = vantorix::library;

constexpr int kProjects = 1000;

// A temporary library of recordings that look like real ones: a record with an edit state and
// a version, a screen video, a cursor log, a thumbnail and an exports folder.
class GeneratedLibrary {
 public:
  GeneratedLibrary() {
    std::string pattern = (fs::temp_directory_path() / "vantorix-bench-XXXXXX").string();
    root_ = fs::path(::mkdtemp(pattern.data()));
    library_ = std::make_unique<library::Library>(root_, std::make_shared<vantorix::platform::linux::GioTrash>());
    for (int n = 0; n < kProjects; ++n) plant(n);
  }
  GeneratedLibrary(const GeneratedLibrary&) = delete;
  GeneratedLibrary& operator=(const GeneratedLibrary&) = delete;
  ~GeneratedLibrary() { fs::remove_all(root_); }

  const library::Library& get() const { return *library_; }

 private:
  void plant(int n) {
    char id[37];
    std::snprintf(id, sizeof id, "0f8fad5b-d9cb-469f-a165-%012d", n);
    library::Project project;
    project.schema = library::kProjectSchema;
    project.version = 1;
    project.id = id;
    project.title = "Recording " + std::to_string(n);
    project.created_at = 1700000000000 + static_cast<std::uint64_t>(n) * 997 % 100000;
    project.updated_at = project.created_at;
    project.mode = library::kModeScreenCamera;
    project.status = library::kStatusReady;
    project.duration_ms = 61500;
    project.width = 2880;
    project.height = 1800;
    project.files.screen = "screen.mp4";
    project.files.camera = "camera.webm";
    project.files.cursor = "cursor.json";
    project.files.thumbnail = "thumbnail.jpg";
    project.edit_state = *vantorix::common::json::parse(
        R"({"version":3,"tracks":[{"id":"video","items":[{"startMs":0,"endMs":61500}]},)"
        R"({"id":"overlay","items":[{"kind":"text","text":"Welcome","startMs":500,"endMs":2500}]}]})");
    project.paused_ranges = {{1000, 2000}};
    library::ProjectVersion version;
    version.id = "v-short1";
    version.name = "Short";
    version.kind = "clip";
    project.versions = {version};
    const fs::path folder = root_ / (project.id + ".vantorix");
    fs::create_directories(folder / "exports");
    std::ofstream(folder / "project.json") << library::serialize_project_pretty(project);
    for (const char* name : {"screen.mp4", "camera.webm", "cursor.json", "thumbnail.jpg", "exports/Recording.mp4"}) {
      std::ofstream(folder / name) << "bytes";
    }
  }

  fs::path root_;
  std::unique_ptr<library::Library> library_;
};

void BM_ListProjects(benchmark::State& state) {
  const GeneratedLibrary generated;
  for (auto _ : state) {
    auto entries = library::list_projects(generated.get());
    if (!entries || entries->size() != kProjects) state.SkipWithError("the listing failed");
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(state.iterations() * kProjects);
}
BENCHMARK(BM_ListProjects)->Unit(benchmark::kMillisecond);

}  // namespace
