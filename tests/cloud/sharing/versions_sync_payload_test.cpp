/*
 * Covers what versions_sync_payload says about a project's versions: nothing when there is nothing
 * to mention, otherwise a JSON object compared as exact compact text. One project is changed step
 * by step between the calls.
 */
#include "cloud/sharing/sync/versions_sync_payload.h"

#include "common/json/json.h"
#include "library/library_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::cloud {
namespace {

namespace json = common::json;

// The text must be valid JSON, as the parse result is dereferenced unchecked; it need not be an
// object, which lets the test pass null and an array.
library::ProjectVersion version(std::string id, std::string edit_state_text) {
  library::ProjectVersion version;
  version.id = std::move(id);
  version.name = "Short cut";
  version.kind = library::kVersionKindClip;
  version.order = 2;
  version.edit_state = *json::parse(edit_state_text);
  version.zoom_effects = {*json::parse(R"({"at":1})")};
  // This 9 appears nowhere in the expected text: baseRevision comes from web_revision, so it is 4
  // for the first version and absent for the last.
  version.edit_revision = 9;
  return version;
}

TEST(VersionsSyncPayload, SendsTheVersionsWithAnEditAndWhichOneIsShownFirst) {
  library::Project project = library::test::minimal_project(library::test::test_id(1));
  EXPECT_FALSE(versions_sync_payload(project)) << "nothing to say about versions";

  library::ProjectVersion titled = version("v-aaaaaa", R"({"cuts":[]})");
  titled.title = "Teaser";
  titled.web_revision = 4;
  // Only an edit state that is a JSON object is sent, so null and [1] leave out v-bbbbbb and
  // v-cccccc.
  project.versions = {titled, version("v-bbbbbb", "null"), version("v-cccccc", "[1]"),
                      version("v-dddddd", R"({"cuts":[1]})")};
  project.main_version_name = "Intro";
  EXPECT_EQ(json::to_compact(*versions_sync_payload(project)),
            R"({"defaultVersionId":"main","mainVersionName":"Intro","versions":[)"
            R"({"baseRevision":4,"editState":{"cuts":[]},"kind":"clip","name":"Short cut","order":2,)"
            R"("title":"Teaser","versionId":"v-aaaaaa","zoomEffects":[{"at":1}]},)"
            R"({"editState":{"cuts":[1]},"kind":"clip","name":"Short cut","order":2,"versionId":"v-dddddd",)"
            R"("zoomEffects":[{"at":1}]}]})");

  // A project that only chose its default still says so, with no versions to send.
  project.versions.clear();
  project.main_version_name.reset();
  project.default_version_id = "v-aaaaaa";
  EXPECT_EQ(json::to_compact(*versions_sync_payload(project)), R"({"defaultVersionId":"v-aaaaaa","versions":[]})");
}

}  // namespace
}  // namespace vantorix::cloud
