/*
 * Pins down the JSON form of a project record, both as stored and as handed to the interface. Most
 * tests build a text from the required members plus a few extra ones, read it, and compare either
 * the fields, the rewritten text or the error. The stored form keeps undeclared members so that a
 * rewrite loses nothing, while an entry drops those at the top level and ends with the folder and
 * its size. Member order, null against absent, and number format are part of the contract, so a
 * change to the record's fields usually means changing the expected texts here.
 */
#include "library/project/project.h"
#include "library/project/project_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

// The object is left open on purpose: with() adds further members and the closing brace. The
// members stand in the order the writer uses, so the same text also serves as the expected start
// of a written entry.
constexpr std::string_view kRequired =
    R"({"schema":"vantorix.desktop.project","version":1,"id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
    R"("title":"Demo","createdAt":1700000000000,"updatedAt":1700000000005,"mode":"screen","status":"ready")";

// The required members followed by `extra` (which starts with a comma).
std::string with(std::string_view extra) { return std::string(kRequired) + std::string(extra) + "}"; }

// Reads the text and writes it back in compact form. A failed read comes back as text too, so a
// comparison that fails shows the reader's error instead of dereferencing an empty result.
std::string rewritten(const std::string& text) {
  auto project = parse_project_json(text);
  if (!project) return "error: " + project.error().display();
  return json::to_compact(*project);
}

// Uses message(), which leaves out the line and column that display() adds, so the tables of
// errors need no positions. The word "read" stands for success.
std::string read_error(const std::string& text) {
  auto project = parse_project_json(text);
  return project ? "read" : project.error().message();
}

TEST(ProjectRecord, EveryFieldTakesItsDefaultAndIsWrittenAsTheTablesSay) {
  auto project = parse_project_json(with(""));
  ASSERT_TRUE(project) << project.error().display();
  const Project& p = *project;
  EXPECT_EQ(p.duration_ms, 0u);
  EXPECT_EQ(p.width, 0u);
  EXPECT_EQ(p.height, 0u);
  // An absent "files" object equals a default one, and it is still written out below with its four
  // null members.
  EXPECT_EQ(p.files, ProjectFiles{});
  EXPECT_FALSE(p.edit_state);
  EXPECT_TRUE(p.zoom_effects.empty());
  EXPECT_EQ(p.edit_revision, 0u);
  EXPECT_FALSE(p.published || p.publish_status || p.publish_error || p.publishing_revision || p.cloud || p.failure ||
               p.camera_error || p.script || p.origin || p.transcript || p.click_highlights || p.description ||
               p.default_version_id || p.main_version_name || p.main_export_settings);
  EXPECT_TRUE(p.paused_ranges.empty());
  EXPECT_TRUE(p.versions.empty());
  // With no undeclared member in the text this stays null. It does not become an empty object, and
  // the two may not compare equal.
  EXPECT_TRUE(p.unknown_members.is_null());

  // Two kinds of optional member show here. Some, such as "cloud" and "failure", are written as
  // null when unset; others, such as "script", "cameraError" and "versions", are left out
  // entirely.
  EXPECT_EQ(serialize_project_pretty(p), R"({
  "schema": "vantorix.desktop.project",
  "version": 1,
  "id": "0f8fad5b-d9cb-469f-a165-70867728950e",
  "title": "Demo",
  "createdAt": 1700000000000,
  "updatedAt": 1700000000005,
  "mode": "screen",
  "status": "ready",
  "durationMs": 0,
  "width": 0,
  "height": 0,
  "files": {
    "screen": null,
    "camera": null,
    "cursor": null,
    "thumbnail": null
  },
  "editState": null,
  "zoomEffects": [],
  "editRevision": 0,
  "published": null,
  "publishStatus": null,
  "publishError": null,
  "publishingRevision": null,
  "cloud": null,
  "failure": null,
  "pausedRanges": []
})");
}

// Gives nearly every optional part a value, so that the expected text covers its place and format.
// The braces fill fields by position, so a field added in the middle of one of these structs
// shifts the values after it.
Project populated_project() {
  Project p = *parse_project_json(with(""));
  p.duration_ms = 61500;
  p.width = 2880;
  p.height = 1800;
  p.files = {"screen.mp4", "camera.webm", "cursor.json", "thumbnail.jpg", "audio.m4a", "keys.json", {}};
  // The edit state is kept as free JSON, and its members are written in sorted order: "version"
  // comes first here but "tracks" comes first in the output.
  p.edit_state = *json::parse(R"({"version":3,"tracks":[]})");
  p.zoom_effects = {*json::parse(R"({"startMs":0})")};
  p.edit_revision = 4;
  // The range bounds are floating point, so the start given as 0 is written as 0.0, while the
  // whole-number fields beside them have no decimal point.
  p.published = PublishedFile{
      "published.mp4", "video/mp4", 4, 61500, 1024, 1700000001000, std::vector<SourceRange>{{0, 1500.5, {}}}, {}};
  p.publish_status = "ready";
  p.cloud = CloudCopy{
      "v1", "https://example.invalid/s/v1", "https://example.invalid", 4, 1700000002000, "org", "Acme", 9, "k", {}};
  p.camera_error = "Camera stopped";
  p.paused_ranges = {{100, 900}};
  p.script = *json::parse(R"({"text":"Hi"})");
  p.origin = ProjectOrigin{"cloud", "Talk", "v1", "https://example.invalid", 2, 4, 1700000003000, {}, {}, {}};
  p.transcript = TranscriptState{"done", "whisper-base", "en", {}, 12, 1700000004000, {}};
  p.click_highlights = false;
  p.description = "About \"it\"";
  // The edit state, zoom effects and revision of the version are left at their defaults. They are
  // still written, as null, an empty list and 0.
  ProjectVersion version;
  version.id = "v-abc123";
  version.name = "Short";
  version.kind = "clip";
  version.order = 1;
  version.created_at = 5;
  version.updated_at = 6;
  p.versions = {version};
  p.default_version_id = "v-abc123";
  p.main_version_name = "Long";
  // An empty object counts as set and is written as {}, unlike an unset value, which is left out.
  p.main_export_settings = json::Value::object();
  return p;
}

TEST(ProjectRecord, APopulatedRecordIsWrittenByteForByte) {
  const std::string expected = R"({
  "schema": "vantorix.desktop.project",
  "version": 1,
  "id": "0f8fad5b-d9cb-469f-a165-70867728950e",
  "title": "Demo",
  "createdAt": 1700000000000,
  "updatedAt": 1700000000005,
  "mode": "screen",
  "status": "ready",
  "durationMs": 61500,
  "width": 2880,
  "height": 1800,
  "files": {
    "screen": "screen.mp4",
    "camera": "camera.webm",
    "cursor": "cursor.json",
    "thumbnail": "thumbnail.jpg",
    "audio": "audio.m4a",
    "keys": "keys.json"
  },
  "editState": {
    "tracks": [],
    "version": 3
  },
  "zoomEffects": [
    {
      "startMs": 0
    }
  ],
  "editRevision": 4,
  "published": {
    "file": "published.mp4",
    "mimeType": "video/mp4",
    "editRevision": 4,
    "durationMs": 61500,
    "sizeBytes": 1024,
    "createdAt": 1700000001000,
    "audioRanges": [
      {
        "startMs": 0.0,
        "endMs": 1500.5
      }
    ]
  },
  "publishStatus": "ready",
  "publishError": null,
  "publishingRevision": null,
  "cloud": {
    "videoId": "v1",
    "shareUrl": "https://example.invalid/s/v1",
    "server": "https://example.invalid",
    "editRevision": 4,
    "uploadedAt": 1700000002000,
    "orgId": "org",
    "orgName": "Acme",
    "webRevision": 9,
    "audioKey": "k"
  },
  "failure": null,
  "cameraError": "Camera stopped",
  "pausedRanges": [
    [
      100,
      900
    ]
  ],
  "script": {
    "text": "Hi"
  },
  "origin": {
    "kind": "cloud",
    "name": "Talk",
    "videoId": "v1",
    "server": "https://example.invalid",
    "webRevision": 2,
    "syncedRevision": 4,
    "syncedAt": 1700000003000
  },
  "transcript": {
    "status": "done",
    "engine": "whisper-base",
    "language": "en",
    "error": null,
    "wordCount": 12,
    "updatedAt": 1700000004000
  },
  "clickHighlights": false,
  "description": "About \"it\"",
  "versions": [
    {
      "id": "v-abc123",
      "name": "Short",
      "kind": "clip",
      "order": 1,
      "editState": null,
      "zoomEffects": [],
      "editRevision": 0,
      "createdAt": 5,
      "updatedAt": 6
    }
  ],
  "defaultVersionId": "v-abc123",
  "mainVersionName": "Long",
  "mainExportSettings": {}
})";
  const Project project = populated_project();
  // Both directions are compared with the same text. Writing alone would not notice a member that
  // is written but never read back; the equality of the whole record does.
  EXPECT_EQ(serialize_project_pretty(project), expected);
  auto back = parse_project_json(expected);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(*back, project);
}

// Undeclared members are placed at four levels: the record, its files, its cloud copy and a
// version. Each must come back inside the object it was read from.
TEST(ProjectRecord, MembersThisBuildDoesNotKnowSurviveARewrite) {
  const std::string text =
      with(R"(,"zzLater":{"b":[1,2.5],"a":null},"files":{"screen":"s.mp4","hdr":true},)"
           R"("cloud":{"videoId":"v","shareUrl":"u","server":"s","editRevision":1,"uploadedAt":2,"tier":"pro"},)"
           R"("versions":[{"id":"v-abcdef","name":"n","kind":"version","layers":[3]}],"aaEarlier":"x")");
  const std::string once = rewritten(text);
  // The undeclared "hdr" follows the declared members, including the null ones that were missing
  // from the input.
  EXPECT_NE(once.find(R"("files":{"screen":"s.mp4","camera":null,"cursor":null,"thumbnail":null,"hdr":true})"),
            std::string::npos)
      << once;
  EXPECT_NE(once.find(R"("uploadedAt":2,"tier":"pro"})"), std::string::npos) << once;
  // At the top level, undeclared members come after the declared ones and in sorted order, so
  // "aaEarlier" precedes "zzLater" although it came later in the input. The object inside
  // "zzLater" is sorted as well.
  EXPECT_TRUE(once.ends_with(R"("updatedAt":0,"layers":[3]}],"aaEarlier":"x","zzLater":{"a":null,"b":[1,2.5]}})"))
      << once;
  // Sorting and filling in defaults happen once. A second rewrite must change nothing, or records
  // would keep changing on disk with each save.
  EXPECT_EQ(rewritten(once), once);

  // The entry for the interface holds the declared members only, then `dir` and `sizeBytes`.
  ProjectEntry entry{*parse_project_json(text), "/library/x.vantorix", 7};
  std::string compact;
  serialize_project_entry(compact, entry);
  EXPECT_EQ(compact.find("aaEarlier"), std::string::npos);
  // Only undeclared members of the record itself are dropped. The version inside it keeps
  // "layers", because nested objects are written as they are in the stored form.
  EXPECT_TRUE(compact.ends_with(R"("pausedRanges":[],"versions":[{"id":"v-abcdef","name":"n","kind":"version",)"
                                R"("order":0,"editState":null,"zoomEffects":[],"editRevision":0,"createdAt":0,)"
                                R"("updatedAt":0,"layers":[3]}],"dir":"/library/x.vantorix","sizeBytes":7})"))
      << compact;
}

TEST(ProjectRecord, TheEntryOfANewProjectEndsWithDirAndSizeAfterPausedRanges) {
  ProjectEntry entry{*parse_project_json(with("")), "/l/0f8fad5b-d9cb-469f-a165-70867728950e.vantorix", 0};
  // The entry is appended to what the string already holds, so a caller can build an array in one
  // buffer. A writer that cleared the string would lose this bracket.
  std::string compact = "[";
  serialize_project_entry(compact, entry);
  EXPECT_EQ(compact, std::string("[") + std::string(kRequired) +
                         R"(,"durationMs":0,"width":0,"height":0,"files":{"screen":null,"camera":null,"cursor":null,)"
                         R"("thumbnail":null},"editState":null,"zoomEffects":[],"editRevision":0,"published":null,)"
                         R"("publishStatus":null,"publishError":null,"publishingRevision":null,"cloud":null,)"
                         R"("failure":null,"pausedRanges":[],"dir":"/l/0f8fad5b-d9cb-469f-a165-70867728950e.vantorix",)"
                         R"("sizeBytes":0})");
}

// Each row adds members to the required ones and looks for a piece of the compact output.
// Examples: a range start of 1500 comes back as 1500.0; a null "audio" disappears while a null
// "camera" stays; an empty "versions" list is left out; a transcript with only a status gains its
// null and zero members.
TEST(ProjectRecord, ValuesReadBackAsTheTablesSay) {
  const struct {
    std::string extra;
    std::string written;      // must appear in the rewritten compact text
    // Left empty, this means that nothing is checked for absence.
    std::string absent = {};  // must not appear
  } cases[] = {
      {R"(,"published":{"file":"f","mimeType":"m","editRevision":1,"durationMs":2,"sizeBytes":3,"createdAt":4,)"
       R"("audioRanges":[{"startMs":1500,"endMs":2000.25}]})",
       R"("audioRanges":[{"startMs":1500.0,"endMs":2000.25}]})"},
      {R"(,"files":{})", R"("files":{"screen":null,"camera":null,"cursor":null,"thumbnail":null})"},
      {R"(,"files":{"audio":null,"keys":"keys.json"})", R"("thumbnail":null,"keys":"keys.json"})", R"("audio")"},
      {R"(,"pausedRanges":[[100,900],[1000,1200]])", R"("pausedRanges":[[100,900],[1000,1200]])"},
      {R"(,"script":null)", R"("pausedRanges":[]})", R"("script")"},
      {R"(,"editState":null,"mainExportSettings":{})", R"("editState":null,)"},
      {R"(,"mainExportSettings":{})", R"("mainExportSettings":{}})"},
      {R"(,"clickHighlights":false)", R"("clickHighlights":false)"},
      {"", R"("pausedRanges":[]})", R"("clickHighlights")"},
      {R"(,"versions":[])", R"("pausedRanges":[]})", R"("versions")"},
      {R"(,"editState":{"b":1,"a":{"d":2,"c":3}})", R"("editState":{"a":{"c":3,"d":2},"b":1})"},
      {R"(,"published":null)", R"("published":null,)"},
      {R"(,"transcript":{"status":"done"})",
       R"("transcript":{"status":"done","engine":null,"language":null,"error":null,"wordCount":0,"updatedAt":0})"},
      {R"(,"cameraError":null,"description":null,"defaultVersionId":null)", R"("pausedRanges":[]})", "cameraError"},
      {R"(,"versions":[{"id":"v-abcdef","name":"n","kind":"clip","title":null,"publishStatus":null}])",
       R"({"id":"v-abcdef","name":"n","kind":"clip","order":0,"editState":null,"zoomEffects":[],)"
       R"("editRevision":0,"createdAt":0,"updatedAt":0}])"},
  };
  // Schema, version, id, mode and status are read without checking their values, so a record with
  // unfamiliar ones survives a rewrite.
  const std::string foreign = R"({"schema":"anything","version":0,"id":"i","title":"t","createdAt":1,"updatedAt":2,)"
                              R"("mode":"webcam","status":"archived"})";
  // The closing brace is cut off and a comma put in its place, because the defaults follow the
  // required members in the output.
  EXPECT_TRUE(rewritten(foreign).starts_with(foreign.substr(0, foreign.size() - 1) + ",")) << rewritten(foreign);
  for (const auto& c : cases) {
    const std::string out = rewritten(with(c.extra));
    EXPECT_NE(out.find(c.written), std::string::npos) << c.extra << "\n" << out;
    if (!c.absent.empty()) {
      EXPECT_EQ(out.find(c.absent), std::string::npos) << c.extra << "\n" << out;
    }
  }
}

// A record may also be an array whose values are taken by position. Eight values are enough, and
// the fields after them take their defaults.
TEST(ProjectRecord, TheArrayFormReadsTheRequiredFieldsInOrder) {
  const std::string eight = R"(["s",1,"0f8fad5b-d9cb-469f-a165-70867728950e","T",5,6,"screen","ready"])";
  auto project = parse_project_json(eight);
  ASSERT_TRUE(project) << project.error().display();
  EXPECT_EQ(project->title, "T");
  EXPECT_EQ(project->updated_at, 6u);
  // Seven values leave out the status. The number in the message counts the declared fields, not
  // the required ones, so adding a field to the record changes this text.
  EXPECT_EQ(read_error(R"(["s",1,"i","T",5,6,"screen"])"),
            "invalid length 7, expected struct Project with 32 elements");
}

// Several rows fix which error wins. With both "schema" and "id" absent, the first in field order
// is reported. A second "title" is refused as a duplicate before its value 5 is looked at. The
// width 4294967296 is 2^32, one more than a u32 holds. "files" and "zoomEffects" refuse null,
// although they may be absent.
TEST(ProjectRecord, AValueThatDoesNotFitItsFieldFailsTheWholeRead) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {R"({"schema":"s","version":1,"id":"i","title":"t","createdAt":1,"updatedAt":2,"mode":"screen"})",
       "missing field `status`"},
      {R"({"version":1,"title":"t","createdAt":1,"updatedAt":2,"mode":"screen","status":"ready"})",
       "missing field `schema`"},
      {with(R"(,"durationMs":12.0)"), "invalid type: floating point `12.0`, expected u64"},
      {with(R"(,"durationMs":-1)"), "invalid value: integer `-1`, expected u64"},
      {with(R"(,"width":4294967296)"), "invalid value: integer `4294967296`, expected u32"},
      {with(R"(,"title":5)"), "duplicate field `title`"},
      {R"({"title":5})", "invalid type: integer `5`, expected a string"},
      {with(R"(,"files":null)"), "invalid type: null, expected struct ProjectFiles"},
      {with(R"(,"files":{"screen":3})"), "invalid type: integer `3`, expected a string"},
      {with(R"(,"zoomEffects":null)"), "invalid type: null, expected a sequence"},
      {with(R"(,"pausedRanges":[[100]])"), "invalid length 1, expected an array of length 2"},
      {with(R"(,"pausedRanges":[[1,2,3]])"), "trailing characters"},
      {with(R"(,"pausedRanges":[5])"), "invalid type: integer `5`, expected an array of length 2"},
      {with(R"(,"published":{"file":"f","mimeType":"m","durationMs":2,"sizeBytes":3,"createdAt":4})"),
       "missing field `editRevision`"},
      {with(R"(,"origin":{"kind":"file"})"), "missing field `name`"},
      {with(R"(,"transcript":{})"), "missing field `status`"},
      {with(R"(,"cloud":7)"), "invalid type: integer `7`, expected struct CloudCopy"},
      {with(R"(,"clickHighlights":"yes")"), "invalid type: string \"yes\", expected a boolean"},
      {with(R"(,"versions":[{"name":"n","kind":"clip"}])"), "missing field `id`"},
      {with(R"(,"versions":[{"id":"v-abcdef","kind":"clip"}])"), "missing field `name`"},
      {with(R"(,"versions":[{"id":"v-abcdef","name":"n"}])"), "missing field `kind`"},
      {with(R"(,"versions":[{"id":"v-abcdef","name":"n","kind":"clip","kind":"version"}])"), "duplicate field `kind`"},
      {with("") + " x", "trailing characters"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.message) << c.text;
}

// Positions count from 1 and point at the last character read. On the third line, two spaces and
// the seven characters of the quoted name end at column 9. A missing member is noticed only at the
// closing brace, here the 14th character.
TEST(ProjectRecord, ErrorsArePlacedWhereTheReaderStopped) {
  EXPECT_EQ(parse_project_json("{\n  \"title\": \"t\",\n  \"title\": \"u\"\n}").error().display(),
            "duplicate field `title` at line 3 column 9");
  EXPECT_EQ(parse_project_json(R"({"schema":"s"})").error().display(), "missing field `version` at line 1 column 14");
}

// The record's own object is one level, so 126 arrays inside it make 127 and are read, while 127
// make 128 and fail. The last check shows that an undeclared member is held to the same limit.
TEST(ProjectRecord, NestingStopsAtOneHundredTwentySevenLevels) {
  const auto nested = [](int arrays) {
    return with(R"(,"editState":)" + std::string(arrays, '[') + std::string(arrays, ']'));
  };
  EXPECT_EQ(read_error(nested(126)), "read");
  EXPECT_EQ(read_error(nested(127)), "recursion limit exceeded");
  EXPECT_EQ(read_error(with(R"(,"later":)" + std::string(127, '[') + std::string(127, ']'))),
            "recursion limit exceeded");
}

}  // namespace
}  // namespace vantorix::library
