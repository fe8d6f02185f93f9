#pragma once

#include "library/library.h"
#include "library/project.h"
#include "support/temporary_home.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace vantorix::library::test {

namespace fs = std::filesystem;

inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void write_text(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// Well-formed project ids, distinct by their last digits.
inline std::string test_id(int n) {
  char tail[13];
  std::snprintf(tail, sizeof tail, "%012d", n);
  return std::string("0f8fad5b-d9cb-469f-a165-") + tail;
}

// A valid record: the eight required fields, a ready screen recording.
inline Project minimal_project(std::string_view id, std::uint64_t created_at = 1700000000000) {
  Project project;
  project.schema = kProjectSchema;
  project.version = 1;
  project.id = id;
  project.title = "Demo";
  project.created_at = created_at;
  project.updated_at = created_at;
  project.mode = kModeScreen;
  project.status = kStatusReady;
  return project;
}

// A library at $HOME/Videos/Vantorix of a temporary home, with helpers that plant project folders
// as other builds, or a crash, leave them.
class LibraryFixture {
 public:
  LibraryFixture() : library_(std::make_unique<Library>(home_.home() / "Videos" / "Vantorix")) {
    fs::create_directories(root());
  }

  const Library& library() const { return *library_; }
  const fs::path& root() const { return library_->root(); }
  test_support::TemporaryHome& home() { return home_; }

  // `<root>/<id>.vantorix`, created.
  fs::path folder_of(std::string_view id) const {
    fs::path folder = root() / (std::string(id) + ".vantorix");
    fs::create_directories(folder);
    return folder;
  }
  void put_project_json(std::string_view id, std::string_view text) const {
    write_text(folder_of(id) / "project.json", text);
  }
  Project put_project(const Project& project) const {
    put_project_json(project.id, serialize_project_pretty(project));
    return project;
  }
  Project put_project(std::string_view id, std::uint64_t created_at = 1700000000000) const {
    return put_project(minimal_project(id, created_at));
  }
  std::string project_json(std::string_view id) const { return read_text(folder_of(id) / "project.json"); }

 private:
  test_support::TemporaryHome home_;
  std::unique_ptr<Library> library_;
};

}  // namespace vantorix::library::test
