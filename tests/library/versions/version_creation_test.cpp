/*
 * Exercises create_versions, which adds a batch of new versions to a stored project. The tests
 * plant a project with a chosen number of versions, submit a batch and read the project back. They
 * cover the limit of 50 edits, the refusal of a whole batch for one bad item, the normalising of
 * names, titles and settings, and the numbering of orders. The last two tests look at the parts
 * before that step: reading the interface's JSON and cleaning a name.
 */
#include "library/versions/version_creation.h"

#include "library/edit/edit_state_migration.h"
#include "library/versions/version_name.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::library::test {
namespace {

// Gives an item that passes every check as long as the id and kind do, so a test needs to spoil
// just one property. The name is left unset.
NewVersion new_version(std::string id, std::string kind = "version") {
  NewVersion version;
  version.id = std::move(id);
  version.kind = std::move(kind);
  version.edit_state = track_state(1);
  return version;
}

// The id of the n-th planted version.
std::string planted_id(int n) { return "v-" + std::to_string(100000 + n); }

class VersionCreation : public EditFixture {
 protected:
  // A project with `count` stored versions with the given orders (1, 2, … when none are given).
  void plant(std::size_t count, std::vector<std::uint32_t> orders = {}) {
    std::vector<ProjectVersion> versions;
    for (std::size_t i = 0; i < count; ++i) {
      // Numbering from 100000 gives each planted id six digits, the fewest a version id may have,
      // so a new version can be tested against it as a duplicate.
      versions.push_back(stored_version(planted_id(static_cast<int>(i))));
      // A list of orders shorter than the count falls back to position plus one for the rest.
      versions.back().order = i < orders.size() ? orders[i] : static_cast<std::uint32_t>(i + 1);
    }
    put_edited_project(id_, 0, std::move(versions));
  }
  // Takes the batch by value and moves it on, so a test can pass its own items and still compare
  // with them afterwards.
  common::Result<ProjectEntry> create(std::vector<NewVersion> versions) {
    return create_versions(library(), id_, std::move(versions));
  }

  const std::string id_ = test_id(5);
};

TEST_F(VersionCreation, ARecordingHoldsFiftyEditsWithMain) {
  // With Main this makes 49. Two more would be 51 and the batch is refused whole, not filled up to
  // 50; one more fits exactly. The number in the sentence is what the project has now, not what it
  // would have had.
  plant(48);
  const std::string before = project_json(id_);
  auto over = create({new_version("v-aaaaaa"), new_version("v-bbbbbb")});
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().display(), "A recording can have up to 50 versions, Main included (this one has 49).");
  EXPECT_EQ(project_json(id_), before);

  ASSERT_TRUE(create({new_version("v-aaaaaa")}));
  EXPECT_EQ(stored(id_).versions.size(), 49u);
  EXPECT_EQ(create({new_version("v-bbbbbb")}).error().display(),
            "A recording can have up to 50 versions, Main included (this one has 50).");
  EXPECT_TRUE(create({})) << "nothing to add fits";
}

TEST_F(VersionCreation, TheFirstFailingItemDecidesAndNothingIsKept) {
  plant(1);
  const std::string before = project_json(id_);
  // Sent behind a valid item below, so the refusal must also undo or hold back the one before it.
  NewVersion array_state = new_version("v-cccccc");
  array_state.edit_state = parsed("[]");
  NewVersion text_style = new_version("v-dddddd");
  text_style.caption_style = json::Value("bold");
  // An object of the right type that is one byte over the 16384 allowed, to separate the size rule
  // from the type rule.
  NewVersion large_source = new_version("v-eeeeee");
  large_source.source = json::Value::object();
  large_source.source->set("k", std::string(16384 - 7, 'x'));  // {"k":"…"} is 16385 bytes
  // An id can clash in three ways: with Main, with a stored version, or with another item of the
  // same batch. Kinds are compared exactly, so a capital letter or a trailing space is refused,
  // unlike names, which are cleaned up.
  const struct {
    std::vector<NewVersion> items;
    const char* refusal;
  } cases[] = {
      {{new_version("main")}, "Invalid or duplicate version id"},
      {{new_version(planted_id(0))}, "Invalid or duplicate version id"},
      {{new_version("v-aaaaaa"), new_version("v-aaaaaa")}, "Invalid or duplicate version id"},
      {{new_version("v-AAAAAA")}, "Invalid or duplicate version id"},
      {{new_version("v-../abc")}, "Invalid or duplicate version id"},
      {{new_version("v-aaaaaa", "Clip")}, "A version's kind is version or clip"},
      {{new_version("v-aaaaaa", "clip ")}, "A version's kind is version or clip"},
      {{new_version("v-aaaaaa"), array_state}, "Invalid edit state"},
      {{text_style}, "Invalid version settings"},
      {{large_source}, "Invalid version settings"},
  };
  for (const auto& c : cases) {
    auto created = create(c.items);
    ASSERT_FALSE(created) << c.refusal;
    EXPECT_EQ(created.error().display(), c.refusal);
    EXPECT_EQ(project_json(id_), before);
  }
  // Refused ids such as v-../abc must leave nothing on disk either.
  EXPECT_FALSE(fs::exists(folder_of(id_) / "versions"));
}

TEST_F(VersionCreation, NewVersionsAreNormalisedAndOrderedAfterTheLargestOrder) {
  // Three versions, the largest order being 7, so new ones start at 8. Counting versions instead
  // would give 4 and place them before an existing one.
  plant(3, {1, 2, 7});
  NewVersion named = new_version("v-aaaaaa");
  named.name = "  My\tnew   version ";
  named.title = " Launch ";
  // An edit state not yet in the current form. It is accepted and brought up to date on the way
  // in, which is_current_edit_state confirms below.
  named.edit_state = parsed(R"({"textOverlays":[{"id":"t"}]})");
  named.zoom_effects = {parsed(R"({"z":1.5})")};
  named.source = parsed(R"({"kind":"blank"})");
  // A JSON null counts as no caption style and is stored as nullopt.
  named.caption_style = json::Value();
  NewVersion clip = new_version("v-bbbbbbbbbbbbbbbbbbbbbbbb", "clip");
  // Blank once the white space is gone, so the name falls back to one chosen by the kind, here
  // Clip. A blank title has no such fallback and is left out.
  clip.name = " \t ";
  clip.title = "   ";
  NewVersion longer = new_version("v-cccccc");
  // Over both limits: the name is cut to 80 characters and the title to 200, without an error.
  longer.name = std::string(100, 'n');
  longer.title = std::string(250, 't');

  auto created = create({named, clip, longer});
  ASSERT_TRUE(created) << created.error().display();
  const std::vector<ProjectVersion>& versions = stored(id_).versions;
  ASSERT_EQ(versions.size(), 6u);
  EXPECT_EQ(versions[3].name, "My new version");
  EXPECT_EQ(versions[3].order, 8u);
  EXPECT_EQ(versions[3].title, "Launch");
  EXPECT_EQ(versions[3].source, parsed(R"({"kind":"blank"})"));
  EXPECT_EQ(versions[3].caption_style, std::nullopt);
  EXPECT_TRUE(is_current_edit_state(versions[3].edit_state.value()));
  EXPECT_EQ(versions[3].zoom_effects, named.zoom_effects);
  EXPECT_EQ(versions[3].edit_revision, 0u);
  EXPECT_GT(versions[3].created_at, 0u);
  EXPECT_EQ(versions[3].created_at, versions[3].updated_at);
  EXPECT_EQ(versions[4].name, "Clip");
  EXPECT_EQ(versions[4].kind, "clip");
  EXPECT_EQ(versions[4].order, 9u);
  EXPECT_EQ(versions[4].title, std::nullopt);
  EXPECT_EQ(versions[5].name, std::string(80, 'n'));
  EXPECT_EQ(versions[5].title, std::string(200, 't'));
  // The entry handed back must match what was stored, including the order and the normalised
  // fields.
  EXPECT_EQ(created->project.versions, versions);
  EXPECT_FALSE(fs::exists(folder_of(id_) / "versions")) << "a version gets its folder from its first writer";
}

// One more than 4294967295 would wrap to 0 in 32 bits and put the new version first. The order
// stays at the largest value, so two versions then share it.
TEST_F(VersionCreation, OrdersNeverWrapAround) {
  plant(1, {4294967295u});
  ASSERT_TRUE(create({new_version("v-aaaaaa")}));
  EXPECT_EQ(stored(id_).versions[1].order, 4294967295u);
}

TEST_F(VersionCreation, OnlyAReadyProjectTakesVersions) {
  // Together with Main the project is already full, so both refusals apply and the sentence shows
  // which check runs first.
  plant(49);
  Project recording = stored(id_);
  recording.status = kStatusRecording;
  put_project(recording);
  EXPECT_EQ(create({new_version("v-aaaaaa")}).error().display(), "This project is not ready to edit yet")
      << "readiness is reported before the limit";
}

// A required key may hold null but may not be absent: editState as null is read, and leaving it
// out is an error. Unknown keys are ignored, zoomEffects may be missing, and an empty name passes
// because names are normalised only on creation.
TEST_F(VersionCreation, TheInterfaceFormIsReadWithItsRequiredKeys) {
  auto read = json::from_text<NewVersion>(R"({"id":"v-aaaaaa","name":"","kind":"clip","editState":null,"extra":1})");
  ASSERT_TRUE(read) << read.error().display();
  EXPECT_TRUE(read->edit_state.is_null());
  EXPECT_TRUE(read->zoom_effects.empty());
  auto missing = json::from_text<NewVersion>(R"({"id":"v-aaaaaa","name":"","kind":"clip"})");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "missing field `editState`");
}

TEST(VersionName, NamesAreCollapsedCutAndDefaulted) {
  EXPECT_EQ(normalize_version_name("  Social\tcut   for  web ", "Version"), "Social cut for web");
  EXPECT_EQ(normalize_version_name("\u3000\n", "Clip"), "Clip");
  EXPECT_EQ(normalize_version_name(std::string(79, 'a') + " é" + "z", "V"), std::string(79, 'a') + " ");
  EXPECT_EQ(normalize_version_title("\u00A0 x \t"), "x");
}

}  // namespace
}  // namespace vantorix::library::test
