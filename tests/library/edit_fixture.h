#pragma once

#include "common/json/json.h"
#include "library/edit/edit_history.h"
#include "library/edit/edit_target.h"
#include "library/project/project_store.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library::test {

namespace json = common::json;

inline json::Value parsed(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : json::Value();
}

// A current edit state told apart by `n`.
inline json::Value track_state(int n) { return parsed(R"({"version":3,"tracks":[],"n":)" + std::to_string(n) + "}"); }

inline ProjectVersion stored_version(std::string id, std::uint64_t revision = 0) {
  ProjectVersion version;
  version.id = std::move(id);
  version.name = "Version 2";
  version.kind = kVersionKindVersion;
  version.edit_state = track_state(100);
  version.edit_revision = revision;
  version.updated_at = 11;
  return version;
}

// A library with projects that carry edits, and readers of what the edit functions left behind.
class EditFixture : public ::testing::Test, public LibraryFixture {
 public:
  // A ready project whose main edit is track_state(0) at `revision`, with these versions.
  Project put_edited_project(std::string_view id, std::uint64_t revision,
                             std::vector<ProjectVersion> versions = {}) const {
    Project project = minimal_project(id);
    project.edit_state = track_state(0);
    project.zoom_effects = {parsed(R"({"id":"z0"})")};
    project.edit_revision = revision;
    project.versions = std::move(versions);
    return put_project(project);
  }

  Project stored(std::string_view id) const {
    auto project = read_project_file(library(), id);
    EXPECT_TRUE(project) << (project ? "" : project.error().display());
    return project ? *project : Project{};
  }

  std::vector<Snapshot> history(std::string_view id, const EditTarget& target = EditTarget::main_edit()) const {
    return read_edit_history(folder_of(id), target);
  }
};

}  // namespace vantorix::library::test
