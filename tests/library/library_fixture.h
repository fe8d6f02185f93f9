#pragma once

#include "library/project/library.h"
#include "library/project/project.h"
#include "platform/fake/fake_trash.h"
#include "support/file_text.h"
#include "support/temporary_home.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vantorix::library::test {

namespace fs = std::filesystem;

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
  LibraryFixture()
      : trash_(std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash")),
        library_(std::make_unique<Library>(home_.home() / "Videos" / "Vantorix", trash_)) {
    fs::create_directories(root());
    fs::create_directories(home_.data_home() / "Trash");
  }

  const Library& library() const { return *library_; }
  const fs::path& root() const { return library_->root(); }
  test_support::TemporaryHome& home() { return home_; }
  // The library's Trash: a folder of the temporary home.
  platform::fake::FakeTrash& trash() { return *trash_; }

  // `<root>/<id>.vantorix`, created.
  fs::path folder_of(std::string_view id) const {
    fs::path folder = root() / (std::string(id) + ".vantorix");
    fs::create_directories(folder);
    return folder;
  }
  void put_project_json(std::string_view id, std::string_view text) const {
    test_support::write_file_text(folder_of(id) / "project.json", std::string(text));
  }
  Project put_project(const Project& project) const {
    put_project_json(project.id, serialize_project_pretty(project));
    return project;
  }
  Project put_project(std::string_view id, std::uint64_t created_at = 1700000000000) const {
    return put_project(minimal_project(id, created_at));
  }
  std::string project_json(std::string_view id) const {
    return test_support::read_file_text(folder_of(id) / "project.json");
  }

 private:
  test_support::TemporaryHome home_;
  std::shared_ptr<platform::fake::FakeTrash> trash_;
  std::unique_ptr<Library> library_;
};

}  // namespace vantorix::library::test
