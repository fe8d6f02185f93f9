// Links planted in the library: every command that writes under a project refuses to follow a
// link out of it, and the folder a link points at stays exactly as it was.

#include "app/commands/edit_commands.h"
#include "app/commands/export_commands.h"
#include "app/commands/library_commands.h"
#include "app/commands/publish_commands.h"
#include "library/export/export_state.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_trash.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;
using test_support::write_file_text;
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr std::string_view kVersion = "v-abc123";
// The leading "!" is the harness's mark for a failure, so these constants match a refusal and not
// a success with the same text.
constexpr std::string_view kNoLongerExists = "!This project no longer exists";
constexpr std::string_view kNotAFolder = "!File error: Not a directory";

// Joins four command tables into one, because the harness takes a single list and the tests call
// commands from all of them. `more` is a copy of each table, which is what allows its rows to be
// moved out; the elements of the braced list itself are const.
std::vector<CommandSpec> writing_rows() {
  std::vector<CommandSpec> rows = library_commands();
  for (auto more : {edit_commands(), export_commands(), publish_commands()}) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return rows;
}

// Every file and link below `folder` with what it holds (or points at), links not followed.
std::map<std::string, std::string> tree_of(const fs::path& folder) {
  // A sorted map makes two snapshots comparable with ==, whatever order the directory iterator
  // returns its entries in.
  std::map<std::string, std::string> tree;
  for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = fs::relative(entry->path(), folder).string();
    // The link check comes first because `is_regular_file` looks through a link: a link to a file
    // would otherwise be recorded as that file's content.
    if (entry->is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(entry->path()).string();
    } else if (entry->is_regular_file()) {
      tree[name] = test_support::read_file_text(entry->path());
    } else {
      tree[name] = "<folder>";
    }
  }
  return tree;
}

class LibraryLinks : public ::testing::Test {
 protected:
  // Lays out a library with one project and, beside it, an outside folder holding files that must
  // survive. The outside folder has a subfolder named like the project's version, so a path such
  // as `versions/v-abc123/published.webm` would reach a real file if a `versions` link were
  // followed.
  LibraryLinks() {
    fs::create_directories(folder_);
    fs::create_directories(outside_ / kVersion);
    fs::create_directories(home_.data_home() / "Trash");
    write_file_text(outside_ / "keep.txt", "not the library's");
    write_file_text(outside_ / kVersion / "published.webm", "someone else's video");
    // `fs::canonical` throws for a path that does not exist, so this has to come after the project
    // folder, and with it the root, has been created.
    harness_.states().manage(library::Library(fs::canonical(root_), trash_));
    harness_.states().manage(library::ExportState(std::make_shared<platform::fake::FakeDialogs>()));
    put_project();
  }

  // A ready recording with one version, as the tests start from.
  void put_project() const {
    // Writes the whole record anew, so a later call also undoes whatever a command changed in it.
    library::Project project;
    project.schema = library::kProjectSchema;
    project.version = 1;
    project.id = kId;
    project.title = "Demo";
    project.created_at = 5;
    project.updated_at = 6;
    project.mode = library::kModeScreenCamera;
    project.status = library::kStatusReady;
    library::ProjectVersion version;
    version.id = kVersion;
    version.name = "Short cut";
    version.kind = library::kVersionKindVersion;
    project.versions.push_back(version);
    write_file_text(folder_ / "project.json", library::serialize_project_pretty(project));
  }

  std::string call(std::string name, const std::string& arguments) {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }
  std::string call_raw(std::string name, Headers headers, std::string body = "bytes") {
    return CommandHarness::marked_text(harness_.call_raw(std::move(name), headers, std::move(body)));
  }
  // `more` is pasted in before the closing brace and must start with its own comma; left empty,
  // the result is an object with just the id.
  std::string id_args(const std::string& more = "") const {
    return R"({"id":")" + std::string(kId) + R"(")" + more + "}";
  }
  // The version is "main" for the project's own edit or a version id. With `overwrite` set, the
  // save replaces the state that is there.
  std::string edit_args(std::string_view version) const {
    return id_args(R"(,"versionId":")" + std::string(version) +
                   R"(","editState":{"version":3},"zoomEffects":[],"baseRevision":7,"overwrite":true)");
  }
  // Used with "main" and with the planted version's id, which selects between the project and one
  // version as the target. The body comes from the default of `call_raw`.
  Headers publish_headers(std::string_view version) const {
    return {{"x-project-id", std::string(kId)},
            {"x-edit-revision", "0"},
            {"x-duration-ms", "1000"},
            {"x-mime-type", "video/webm"},
            {"x-version-id", std::string(version)}};
  }
  Headers file_headers(std::string name, std::string_view version = "main") const {
    return {
        {"x-project-id", std::string(kId)}, {"x-file-name", std::move(name)}, {"x-version-id", std::string(version)}};
  }

  // Declaration order matters here: the paths and the trash are built from `home_`, and `folder_`
  // from `root_`.
  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  fs::path folder_ = root_ / (std::string(kId) + ".vantorix");
  fs::path outside_ = home_.home() / "elsewhere";
  std::shared_ptr<platform::fake::FakeTrash> trash_ =
      std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash");
  CommandHarness harness_{writing_rows()};
};

TEST_F(LibraryLinks, AProjectFolderThatIsALinkIsNeitherListedNorWritten) {
  // The real project moves out and a link takes its place: the record is still readable through it.
  fs::rename(folder_, outside_ / "project");
  // The link takes the project's exact folder name, and the moved folder still holds a valid
  // `project.json`. The refusals below therefore come from the link and not from a missing record.
  fs::create_directory_symlink(outside_ / "project", folder_);
  // Taken after the move, so the snapshot includes the moved project and its record as well as the
  // planted files.
  const auto before = tree_of(outside_);

  // Listing skips the link without an error, while the commands below that name the project by id
  // fail.
  EXPECT_EQ(call("list_projects", "{}"), "[]");
  // The calls that change or delete a version name v-abc123, which the moved record does contain,
  // so following the link would give them something to change.
  const std::vector<std::pair<std::string, std::string>> json_calls = {
      {"get_project", id_args()},
      {"rename_project", id_args(R"(,"title":"Taken")")},
      {"set_project_description", id_args(R"(,"description":"Taken")")},
      {"save_project_edits", edit_args("main")},
      {"save_version_edits", edit_args(kVersion)},
      {"create_versions", id_args(R"(,"versions":[{"id":"v-new1234","name":"","kind":"version","editState":{}}])")},
      {"update_version", id_args(R"(,"versionId":"v-abc123","patch":{"name":"Taken"})")},
      {"delete_version", id_args(R"(,"versionId":"v-abc123")")},
      {"save_caption_track", id_args(R"(,"track":{"cues":[]})")},
      {"finish_camera_layer", id_args(R"(,"name":"camera.webm","size":5)")},
      {"drop_camera_layer", id_args()},
      {"begin_publish", id_args(R"(,"editRevision":0)")},
  };
  for (const auto& [name, arguments] : json_calls) EXPECT_EQ(call(name, arguments), kNoLongerExists) << name;
  EXPECT_EQ(call_raw("save_export", {{"x-project-id", std::string(kId)}, {"x-file-name", "Demo.mp4"}}),
            kNoLongerExists);
  EXPECT_EQ(call_raw("finish_publish", publish_headers("main")), kNoLongerExists);
  EXPECT_EQ(call_raw("write_project_file", file_headers("thumbnail.png")), kNoLongerExists);
  EXPECT_EQ(call_raw("append_camera_chunk",
                     {{"x-project-id", std::string(kId)}, {"x-file-name", "camera.webm"}, {"x-offset", "0"}}),
            kNoLongerExists);
  // Error replies alone would not show that nothing was written before a command failed; the
  // comparison covers names, file contents and link targets.
  EXPECT_EQ(tree_of(outside_), before);
}

// Here the project folder is real and a link sits at a folder inside it. Each case plants one
// link, runs one command, compares the outside folder and then restores the project.
TEST_F(LibraryLinks, LinkedFoldersInsideAProjectAreRefusedAndWhatTheyPointAtIsUntouched) {
  const auto save_export = [this] {
    return call_raw("save_export", {{"x-project-id", std::string(kId)}, {"x-file-name", "Demo.webm"}});
  };
  const auto publish_version = [this] { return call_raw("finish_publish", publish_headers(kVersion)); };
  const auto version_thumbnail = [this] {
    return call_raw("write_project_file", file_headers("thumbnail.png", kVersion));
  };
  // The overwrite keeps the replaced state in the version's own history file.
  const auto overwrite_version = [this] { return call("save_version_edits", edit_args(kVersion)); };
  const auto delete_version = [this] { return call("delete_version", id_args(R"(,"versionId":"v-abc123")")); };
  struct Case {
    std::string planted;  // the folder of the project that is made a link out of the library
    std::string command;
    std::function<std::string()> run;
    std::string expected;  // "entry" for a project entry
  };
  // A link is tried both at `versions` and one level deeper, because a check of the last folder
  // alone would miss a link higher in the path.
  const std::vector<Case> cases = {
      {"exports", "save_export", save_export, std::string(kNotAFolder)},
      {"versions", "finish_publish", publish_version, std::string(kNotAFolder)},
      {"versions/v-abc123", "finish_publish", publish_version, std::string(kNotAFolder)},
      {"versions/v-abc123", "write_project_file", version_thumbnail, std::string(kNotAFolder)},
      {"versions", "save_version_edits", overwrite_version, std::string(kNotAFolder)},
      {"versions/v-abc123", "save_version_edits", overwrite_version, std::string(kNotAFolder)},
      // Deleting goes on (the record no longer names the version), but through a `versions` link
      // nothing is removed, and a link in the version's place goes as a link.
      {"versions", "delete_version", delete_version, "entry"},
      {"versions/v-abc123", "delete_version", delete_version, "entry"},
  };
  for (const Case& c : cases) {
    const fs::path planted = folder_ / c.planted;
    // For `versions/v-abc123` this creates a real `versions` folder to hold the link; for
    // `exports` and `versions` the parent is the project folder, which already exists.
    fs::create_directories(planted.parent_path());
    // A `versions` link points at the outside folder itself, so that v-abc123 below it resolves to
    // the existing subfolder. The other links point straight at that subfolder.
    fs::create_directory_symlink(c.planted == "versions" ? outside_ : outside_ / kVersion, planted);
    const auto before = tree_of(outside_);

    const std::string answer = c.run();
    // A successful delete answers with the project's entry as a JSON object, so its first
    // character is checked and not the full text.
    if (c.expected == "entry") {
      EXPECT_TRUE(answer.starts_with("{")) << c.planted << " " << c.command << ": " << answer;
    } else {
      EXPECT_EQ(answer, c.expected) << c.planted << " " << c.command;
    }
    EXPECT_EQ(tree_of(outside_), before) << c.planted << " " << c.command;

    // `fs::remove` takes away the link and not its target, and it raises no error when the command
    // has already removed the link.
    fs::remove(planted);
    // A command may have left real files under `versions`, and the next case can plant a link
    // there only if nothing is in its place.
    fs::remove_all(folder_ / "versions");
    // Deleting or overwriting changes the record, so each case starts again from one that names
    // v-abc123.
    put_project();
  }
  // Nothing planted: the same commands write into the project's own folders.
  EXPECT_TRUE(save_export().starts_with("\""));
  // These last checks show that the refusals were due to the links: the same calls with the same
  // arguments succeed once the folders are real.
  EXPECT_TRUE(fs::is_regular_file(folder_ / "exports" / "Demo.webm"));
  EXPECT_TRUE(publish_version().starts_with("{"));
  EXPECT_TRUE(fs::is_regular_file(folder_ / "versions" / kVersion / "published.webm"));
}

}  // namespace
}  // namespace vantorix::app::commands
