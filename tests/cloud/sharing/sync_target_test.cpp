/*
 * Checks which cloud video a project syncs to on a given site. A project can carry two links, the
 * origin it was imported from and the cloud copy it was shared as; linked_project builds either,
 * both or neither. resolve_sync_target drops a link to another site and picks the later of what
 * remains, or nothing. The last test compares whole targets and shows when an origin counts as a
 * link.
 */
#include "cloud/sharing/sync/sync_target.h"

#include "library/library_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kSite = "https://app.example";

// A project made at 1000 from a cloud video, later shared from this computer.
library::Project linked_project(std::optional<std::string> origin_server, std::optional<std::uint64_t> synced_at,
                                std::optional<std::string> cloud_server, std::uint64_t uploaded_at) {
  // The creation time 1000 dates an import that has no synced_at: a share at 2000 is later and
  // wins, while a share at 1000 ties and the import is kept.
  library::Project project = library::test::minimal_project(library::test::test_id(1), 1000);
  if (origin_server) {
    library::ProjectOrigin origin;
    origin.kind = library::kOriginKindCloud;
    origin.name = "Demo";
    origin.video_id = "imported";
    origin.server = *origin_server;
    origin.web_revision = 6;
    origin.synced_at = synced_at;
    origin.org_id = "org_A1";
    origin.org_name = "Acme";
    project.origin = origin;
  }
  if (cloud_server) {
    library::CloudCopy copy;
    copy.video_id = "shared";
    copy.share_url = *cloud_server + "/v/tok";
    copy.server = *cloud_server;
    copy.uploaded_at = uploaded_at;
    project.cloud = copy;
  }
  return project;
}

TEST(SyncTarget, TheLaterOfTheImportedAndTheSharedVideoOnThisSite) {
  const std::string site(kSite);
  // With a sync at 3000, a share at 2000 loses and one at 3001 wins. Times matter only between
  // links on this site: a share at 1 beats an import from elsewhere, and an import beats a share
  // at 9000 on another site. Slashes at the end of a server address are ignored for both kinds of
  // link.
  const struct {
    std::string label;
    library::Project project;
    std::optional<std::string> video_id;  // none: no target
  } rows[] = {
      {"shared after the import", linked_project(site, std::nullopt, site, 2000), "shared"},
      {"shared the same millisecond as made", linked_project(site, std::nullopt, site, 1000), "imported"},
      {"synced after sharing", linked_project(site, 3000, site, 2000), "imported"},
      {"shared after the last sync", linked_project(site, 3000, site, 3001), "shared"},
      {"imported from another site", linked_project("https://other.example", std::nullopt, site, 1), "shared"},
      {"shared on another site", linked_project(site + "//", std::nullopt, "https://other.example", 9000), "imported"},
      {"trailing slashes", linked_project(std::nullopt, std::nullopt, site + "/", 5), "shared"},
      {"nothing on this site", linked_project("https://other.example", 1, "https://other.example", 2), std::nullopt},
      {"nothing linked", linked_project(std::nullopt, std::nullopt, std::nullopt, 0), std::nullopt},
  };
  for (const auto& row : rows) {
    const auto target = resolve_sync_target(row.project, kSite);
    // This has to stop the test on a mismatch, because video_id is dereferenced below whenever a
    // target exists.
    ASSERT_EQ(target.has_value(), row.video_id.has_value()) << row.label;
    if (target) {
      EXPECT_EQ(target->video_id, *row.video_id) << row.label;
    }
  }
}

TEST(SyncTarget, CarriesTheLinksOrganisationKindAndKnownRevision) {
  const std::string site(kSite);
  // An import passes on its organisation and its web_revision of 6, with the kind "edits"; a
  // shared copy is expected to give "replace" and no organisation.
  library::Project project = linked_project(site, std::nullopt, std::nullopt, 0);
  EXPECT_EQ(resolve_sync_target(project, kSite), (SyncTarget{"imported", "org_A1", "Acme", "edits", 6}));

  project = linked_project(std::nullopt, std::nullopt, site, 10);
  EXPECT_EQ(resolve_sync_target(project, kSite), (SyncTarget{"shared", std::nullopt, std::nullopt, "replace", 0}))
      << "a copy without webRevision is at 0";

  // Only an origin of kind exactly "cloud" that names its video is a link.
  for (const auto& [kind, video_id] : {std::pair<std::string, std::optional<std::string>>{"file", "imported"},
                                       {"Cloud", "imported"},
                                       {"cloud", std::nullopt}}) {
    // The project is rebuilt on each pass because the next two lines alter its origin. It has no
    // cloud copy, so a rejected origin leaves no other link to choose.
    project = linked_project(site, std::nullopt, std::nullopt, 0);
    project.origin->kind = kind;
    project.origin->video_id = video_id;
    EXPECT_FALSE(resolve_sync_target(project, kSite)) << kind;
  }
}

}  // namespace
}  // namespace vantorix::cloud
