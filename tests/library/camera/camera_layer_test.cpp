/*
 * Checks how a camera recording reaches a project folder in pieces and becomes a finished layer.
 * append_camera_chunk writes pieces into a .part file, finish_camera_layer turns a complete one
 * into the named file and records it in the project, and drop_camera_layer gives the layer up.
 * get_project can also promote a partial file that was never finished. The folder and the stored
 * project record are the state these calls share, so the tests look at both after a call.
 */
#include "library/camera/camera_layer_commands.h"

#include "library/library_fixture.h"
#include "library/project/project_commands.h"
#include "library/project/project_store.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;
using test::LibraryFixture;
using test::test_id;

using Headers = std::map<std::string, std::string, std::less<>>;

// Packs headers and a body into the request that append_camera_chunk takes. The lookup holds its
// own copy of the map, while the bytes remain a view and must outlive the call. An absent header
// yields an error that the refusal test expects back word for word.
CameraChunkRequest chunk(const Headers& headers, std::optional<std::string_view> bytes) {
  return {[headers](std::string_view name) -> Result<std::string> {
            // The map is declared with std::less<>, which lets find take the string_view without
            // building a string first.
            const auto found = headers.find(name);
            if (found == headers.end()) return AppError::message("Missing " + std::string(name));
            return found->second;
          },
          bytes};
}

class CameraLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    Project project = test::minimal_project(test_id(1));
    // The edit state and the earlier error are there to be cleared: a finished layer must remove
    // the error, and a dropped one must remove the edit state and replace the error.
    project.mode = kModeScreenCamera;
    project.edit_state = *json::parse(R"({"version":3})");
    project.camera_error = "earlier";
    fixture_.put_project(project);
  }

  // The offset is passed as text because that is how a header carries it, which also lets the
  // tests send malformed numbers.
  Headers headers(std::string offset, std::string name = "camera.webm") const {
    return {{"x-project-id", test_id(1)}, {"x-file-name", std::move(name)}, {"x-offset", std::move(offset)}};
  }
  // Folds both outcomes into one string, the new end of the file or the error sentence, so a
  // single comparison also shows what went wrong.
  std::string append(const Headers& headers, std::string_view bytes) const {
    auto end = append_camera_chunk(fixture_.library(), chunk(headers, bytes));
    return end ? std::to_string(*end) : end.error().display();
  }
  fs::path folder() const { return fixture_.folder_of(test_id(1)); }
  // Reads the record from disk on every call, so a change that was only returned and never written
  // would be noticed.
  Project stored() const { return *read_project_file(fixture_.library(), test_id(1)); }

  LibraryFixture fixture_;
};

TEST_F(CameraLayer, PiecesLandAtTheirOffsetsAndAResentPieceReplacesTheRest) {
  EXPECT_EQ(append(headers("0"), "abcde"), "5");
  // A single leading plus sign is accepted, so this is offset 5, exactly where the first piece
  // ended.
  EXPECT_EQ(append(headers("+5"), "fgh"), "8");
  EXPECT_EQ(test_support::read_file_text(folder() / "camera.webm.part"), "abcdefgh");
  // The file holds 8 bytes. Writing 2 bytes at offset 2 keeps ab, adds XY and cuts the rest, so
  // the new end is 4 and not 8.
  EXPECT_EQ(append(headers("2"), "XY"), "4");
  EXPECT_EQ(test_support::read_file_text(folder() / "camera.webm.part"), "abXY");
  // An empty piece at the current end is allowed and simply reports that end again.
  EXPECT_EQ(append(headers("4"), ""), "4");

  // Offset 100 lies past the 4 bytes present. The piece is refused, since accepting it would leave
  // a hole, and the file keeps its content.
  EXPECT_EQ(append(headers("100"), "late"), "The camera recording is missing bytes 4 to 100");
  EXPECT_EQ(test_support::read_file_text(folder() / "camera.webm.part"), "abXY");
  // The other file name has its own .part file, which counts as 0 bytes long at first. Even though
  // this piece is refused, an empty file is left behind.
  EXPECT_EQ(append(headers("42", "camera.mp4"), "x"), "The camera recording is missing bytes 0 to 42");
  EXPECT_EQ(fs::file_size(folder() / "camera.mp4.part"), 0u);

  // Leftovers of an earlier recording must not survive a new start: offset 0 cuts the 1000 old
  // bytes, leaving only the 5 new ones.
  test_support::write_file_text(folder() / "camera.mp4.part", std::string(1000, 'o'));
  EXPECT_EQ(append(headers("0", "camera.mp4"), "fresh"), "5");
  EXPECT_EQ(test_support::read_file_text(folder() / "camera.mp4.part"), "fresh");
  EXPECT_EQ(stored().updated_at, test::minimal_project(test_id(1)).updated_at);  // the record is not written
}

TEST_F(CameraLayer, EveryRefusalOfAPieceComesBeforeAnyFileIsTouched) {
  const std::string body = "piece";
  // Some rows also fix the order of the checks. The row with the capital C has no offset header
  // either, yet the file name is what gets reported. The last offset, 18446744073709551616, is 2
  // to the power of 64, one more than a 64-bit unsigned number can hold.
  const struct {
    Headers headers;
    std::optional<std::string_view> bytes;
    std::string sentence;
  } cases[] = {
      {{{"x-file-name", "camera.webm"}, {"x-offset", "0"}}, body, "Missing x-project-id"},
      {{{"x-project-id", test_id(1)}, {"x-offset", "0"}}, body, "Missing x-file-name"},
      {{{"x-project-id", test_id(1)}, {"x-file-name", "Camera.webm"}}, body, "That camera file name is not allowed"},
      {headers("0", "camera.webm.part"), body, "That camera file name is not allowed"},
      {headers("0", "../camera.webm"), body, "That camera file name is not allowed"},
      {{{"x-project-id", test_id(1)}, {"x-file-name", "camera.mp4"}}, body, "Missing x-offset"},
      {headers("-1"), body, "Invalid x-offset"},
      {headers("1e3"), body, "Invalid x-offset"},
      {headers(""), body, "Invalid x-offset"},
      {headers("+"), body, "Invalid x-offset"},
      {headers("++1"), body, "Invalid x-offset"},
      {headers(" 1"), body, "Invalid x-offset"},
      {headers("100000000000000000000"), body, "Invalid x-offset"},
      {headers("18446744073709551616"), body, "Invalid x-offset"},
      {headers("0"), std::nullopt, "Expected file bytes"},
      {{{"x-project-id", "abc"}, {"x-file-name", "camera.webm"}, {"x-offset", "0"}}, body, "Unknown project"},
      {{{"x-project-id", test_id(2)}, {"x-file-name", "camera.webm"}, {"x-offset", "0"}},
       body,
       "This project no longer exists"},
  };
  for (const auto& c : cases) {
    auto end = append_camera_chunk(fixture_.library(), chunk(c.headers, c.bytes));
    ASSERT_FALSE(end) << c.sentence;
    EXPECT_EQ(end.error().display(), c.sentence);
  }
  EXPECT_FALSE(fs::exists(folder() / "camera.webm.part"));
  // A piece for a project that does not exist must not create its folder either.
  EXPECT_FALSE(fs::exists(fixture_.root() / (test_id(2) + ".vantorix")));
}

TEST_F(CameraLayer, APieceNeverFollowsALinkOutOfTheProject) {
  const fs::path outside = fixture_.home().home() / "notes.txt";
  test_support::write_file_text(outside, "keep me");
  // The link takes the place of the partial file, so an ordinary open for writing would follow it
  // and change the notes outside the project.
  fs::create_symlink(outside, folder() / "camera.webm.part");
  // rfind with position 0 tests for a prefix. The text after it is left open, as it can differ
  // between systems.
  EXPECT_EQ(append(headers("0"), "x").rfind("File error: ", 0), 0u);
  EXPECT_EQ(test_support::read_file_text(outside), "keep me");
}

TEST_F(CameraLayer, FinishNeedsExactlyTheExpectedSize) {
  ASSERT_EQ(append(headers("0"), "0123456789"), "10");
  const std::string before = fixture_.project_json(test_id(1));
  // The .part file holds 10 bytes, so sizes on either side of that are refused. The mp4 name has
  // no partial file and counts as 0 bytes, and the mkv name is refused before sizes are compared.
  const struct {
    std::string name;
    std::uint64_t size;
    std::string sentence;
  } refused[] = {
      {"camera.webm", 0, "The camera recording is incomplete (10 of 0 bytes saved)"},
      {"camera.webm", 11, "The camera recording is incomplete (10 of 11 bytes saved)"},
      {"camera.mp4", 10, "The camera recording is incomplete (0 of 10 bytes saved)"},
      {"camera.mkv", 10, "That camera file name is not allowed"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(finish_camera_layer(fixture_.library(), test_id(1), c.name, c.size).error().display(), c.sentence);
  }
  // Comparing the record's whole text shows that a refusal changes no field at all, timestamps
  // included.
  EXPECT_EQ(fixture_.project_json(test_id(1)), before);
  EXPECT_EQ(finish_camera_layer(fixture_.library(), "abc", "camera.webm", 10).error().display(), "Unknown project");

  auto entry = finish_camera_layer(fixture_.library(), test_id(1), "camera.webm", 10);
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(entry->project.files.camera, "camera.webm");
  EXPECT_FALSE(entry->project.camera_error);
  // The returned entry must equal what is on disk, so a caller can use it without reading the
  // project again.
  EXPECT_EQ(entry->project, stored());
  EXPECT_EQ(test_support::read_file_text(folder() / "camera.webm"), "0123456789");
  EXPECT_FALSE(fs::exists(folder() / "camera.webm.part"));
}

TEST_F(CameraLayer, DropGivesTheLayerUpAndKeepsFinishedFiles) {
  test_support::write_file_text(folder() / "camera.mp4.part", "partial");
  test_support::write_file_text(folder() / "camera.webm.part", "partial");
  test_support::write_file_text(folder() / "camera.webm", "finished");
  // The reason is 600 characters long, and the record keeps the first 500 of them.
  auto entry = drop_camera_layer(fixture_.library(), test_id(1), std::string(600, 'r'));
  ASSERT_TRUE(entry) << entry.error().display();
  const Project dropped = stored();
  EXPECT_EQ(dropped.mode, kModeScreen);
  EXPECT_FALSE(dropped.files.camera);
  EXPECT_FALSE(dropped.edit_state);
  EXPECT_EQ(dropped.camera_error, std::string(500, 'r'));
  EXPECT_FALSE(fs::exists(folder() / "camera.mp4.part"));
  EXPECT_FALSE(fs::exists(folder() / "camera.webm.part"));
  EXPECT_EQ(test_support::read_file_text(folder() / "camera.webm"), "finished");

  // Dropping again works on a project that has no camera layer left. Without a reason, the old
  // error is cleared rather than kept.
  ASSERT_TRUE(drop_camera_layer(fixture_.library(), test_id(1), std::nullopt));
  EXPECT_FALSE(stored().camera_error);
  EXPECT_EQ(stored().mode, kModeScreen);
  EXPECT_EQ(drop_camera_layer(fixture_.library(), "abc", std::nullopt).error().display(), "Unknown project");
}

TEST_F(CameraLayer, GetProjectPromotesALayerThatWasNeverFinished) {
  // Starts from the stored record and changes only these two fields, so whatever earlier steps
  // wrote stays in place.
  const auto project_with = [&](std::string_view status, std::optional<std::string> camera_error) {
    Project project = stored();
    project.status = status;
    project.camera_error = std::move(camera_error);
    fixture_.put_project(project);
  };
  test_support::write_file_text(folder() / "camera.webm.part", "written so far");
  // Still recording, or ready with a camera that gave up: left alone.
  for (const auto& [status, camera_error] : {std::pair(kStatusRecording, std::optional<std::string>()),
                                             std::pair(kStatusReady, std::optional<std::string>("gave up"))}) {
    project_with(status, camera_error);
    // Taken after project_with has written the record, so any difference later comes from
    // get_project alone.
    const std::string before = fixture_.project_json(test_id(1));
    EXPECT_FALSE(get_project(fixture_.library(), test_id(1))->project.files.camera) << status;
    EXPECT_EQ(fixture_.project_json(test_id(1)), before) << status;
    EXPECT_TRUE(fs::exists(folder() / "camera.webm.part")) << status;
  }

  // An empty partial file of the first name does not count; the second one is promoted as it stands.
  project_with(kStatusReady, std::nullopt);
  test_support::write_file_text(folder() / "camera.mp4.part", "");
  auto entry = get_project(fixture_.library(), test_id(1));
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(entry->project.files.camera, "camera.webm");
  EXPECT_EQ(stored().files.camera, "camera.webm");
  EXPECT_EQ(test_support::read_file_text(folder() / "camera.webm"), "written so far");
  // Promotion moves only the file it picked; the empty one it passed over stays in the folder.
  EXPECT_TRUE(fs::exists(folder() / "camera.mp4.part"));

  // With a camera file, or with only an empty partial file, nothing is written.
  const std::string finished = fixture_.project_json(test_id(1));
  EXPECT_EQ(get_project(fixture_.library(), test_id(1))->project.files.camera, "camera.webm");
  EXPECT_EQ(fixture_.project_json(test_id(1)), finished);
}

}  // namespace
}  // namespace vantorix::library
