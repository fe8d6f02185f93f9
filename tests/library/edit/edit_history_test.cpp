/*
 * Checks how the agent edit history goes to disk and comes back: the exact JSON, the cap of fifty
 * entries, what a damaged file reads as, and which version ids may name a folder. Tests build
 * entries with snapshot(), store them through write(), and then look at the file itself or at
 * read_edit_history. A failed write answers with an error, whereas a read returns a plain list, so
 * a file it cannot accept shows up as an empty one.
 */
#include "library/edit/edit_history.h"

#include "library/versions/version_folder.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::library::test {
namespace {

class EditHistory : public EditFixture {
 protected:
  // Everything derives from n or is fixed, so two calls with the same n compare equal. The members
  // left unset appear in the file as null or, for the zoom effects, as an empty array.
  Snapshot snapshot(int n) const {
    Snapshot s;
    s.id = "id-" + std::to_string(n);
    s.revision_before = n;
    s.summary = "s" + std::to_string(n);
    s.created_at = 7;
    return s;
  }
  common::Result<void> write(const EditTarget& target, std::vector<Snapshot> snapshots) const {
    // The lock is a local, so it outlives the write that takes it as an argument.
    const LibraryLock lock = library().lock();
    return write_edit_history(library(), lock, folder_, target, std::move(snapshots));
  }
  const fs::path folder_ = folder_of(test_id(4));
};

TEST_F(EditHistory, TheFileIsCompactWithMembersInTheirOrder) {
  Snapshot kept = snapshot(3);
  kept.revision_after = 4;
  // "b" is given before "a" on purpose: keys inside the state come out sorted, while the
  // snapshot's own members keep a fixed order that starts with the id.
  kept.edit_state = parsed(R"({"b":1,"a":2})");
  kept.zoom_effects = {parsed("{}")};
  ASSERT_TRUE(write(EditTarget::main_edit(), {kept, snapshot(2)}));
  EXPECT_EQ(test_support::read_file_text(folder_ / "agent-history.json"),
            R"({"snapshots":[{"id":"id-3","revisionBefore":3,"revisionAfter":4,"summary":"s3","createdAt":7,)"
            R"("editState":{"a":2,"b":1},"zoomEffects":[{}]},{"id":"id-2","revisionBefore":2,"revisionAfter":null,)"
            R"("summary":"s2","createdAt":7,"editState":null,"zoomEffects":[]}]})");
  EXPECT_EQ(read_edit_history(folder_, EditTarget::main_edit()), (std::vector{kept, snapshot(2)}));
}

TEST_F(EditHistory, AWriteKeepsTheFirstFiftyAndMakesTheVersionFolder) {
  std::vector<Snapshot> many;
  // The cut falls at the end of the list: of id-0 to id-59, id-50 to id-59 are dropped. A caller
  // that wants the newest entries kept has to put them in front.
  for (int i = 0; i < 60; ++i) many.push_back(snapshot(i));
  ASSERT_TRUE(write(EditTarget::version("v-abc123"), many));
  const std::vector<Snapshot> kept = read_edit_history(folder_, EditTarget::version("v-abc123"));
  ASSERT_EQ(kept.size(), 50u);
  EXPECT_EQ(kept.back().id, "id-49");
  EXPECT_TRUE(fs::is_regular_file(folder_ / "versions" / "v-abc123" / "agent-history.json"));
  EXPECT_TRUE(read_edit_history(folder_, EditTarget::main_edit()).empty());
}

TEST_F(EditHistory, ReadingIsLenientAboutMembersButNotAboutRequiredOnes) {
  const fs::path file = folder_ / "agent-history.json";
  // The unknown members "other" and "extra" are ignored, and the absent revisionAfter and
  // zoomEffects take their empty values.
  test_support::write_file_text(file, R"({"other":1,"snapshots":[{"id":"a","revisionBefore":1,"summary":"s",)"
                                      R"("createdAt":2,"extra":true}]})");
  const std::vector<Snapshot> read = read_edit_history(folder_, EditTarget::main_edit());
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].revision_after, std::nullopt);
  EXPECT_TRUE(read[0].zoom_effects.empty());
  test_support::write_file_text(file, R"({})");
  EXPECT_TRUE(read_edit_history(folder_, EditTarget::main_edit()).empty());
  // One fault per row: a missing revisionBefore, a repeated id key, a negative revision, and zoom
  // effects that are not an array.
  for (const char* broken :
       {R"({"snapshots":[{"id":"a","summary":"s","createdAt":2}]})",
        R"({"snapshots":[{"id":"a","id":"b","revisionBefore":1,"summary":"s","createdAt":2}]})",
        R"({"snapshots":[{"id":"a","revisionBefore":-1,"summary":"s","createdAt":2}]})",
        R"({"snapshots":[{"id":"a","revisionBefore":1,"summary":"s","createdAt":2,"zoomEffects":{}}]})"}) {
    test_support::write_file_text(file, broken);
    EXPECT_TRUE(read_edit_history(folder_, EditTarget::main_edit()).empty()) << broken;
  }
}

TEST_F(EditHistory, MalformedVersionIdsNeverBecomePaths) {
  // Length counts as well as characters: 24 letters after "v-" pass at the end of this test, while
  // 25 or only three are refused.
  for (const char* id : {"../v-abcdef", "v-abc/../../x", "v-abcdef/..", "..", "main", "v-ABCDEF", "v-abc",
                         "v-abcdefghijklmnopqrstuvwxy", "v-abc_def", "/v-abcdef", ""}) {
    const std::string sentence =
        "Version not found: " + std::string(id) + ". list_versions lists this project's versions.";
    EXPECT_EQ(version_folder(folder_, id).error().display(), sentence) << id;
    EXPECT_EQ(edit_history_path(folder_, EditTarget::version(id)).error().display(), sentence) << id;
    EXPECT_EQ(write(EditTarget::version(id), {snapshot(1)}).error().display(), sentence) << id;
    EXPECT_TRUE(read_edit_history(folder_, EditTarget::version(id)).empty()) << id;
  }
  EXPECT_TRUE(fs::is_empty(folder_)) << "nothing was written anywhere";
  // The project folder is the sole entry under the root, so the ids with ".." created no sibling
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root()), fs::directory_iterator()), 1);
  EXPECT_EQ(*version_folder(folder_, "v-abcdefghijklmnopqrstuvwx"),
            folder_ / "versions" / "v-abcdefghijklmnopqrstuvwx");
}

}  // namespace
}  // namespace vantorix::library::test
