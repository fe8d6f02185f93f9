/*
 * Imports videos through the command dispatcher into a library in a temporary home, then checks
 * the reply, the files on disk, the project list and the events sent. Most tests make small videos
 * and use the FFmpeg implementation; ImportFailures puts a fake in its place to force a copy
 * error, and StoppedImports interrupts a long conversion from a second thread. The dialogs and the
 * Trash are fakes throughout. A reply is the project's JSON on success or a sentence after "!" on
 * failure, so tests look at its first character before parsing or parse and check for an object.
 */
#include "app/commands/import_commands.h"

#include "app/commands/library_commands.h"
#include "common/json/json.h"
#include "library/import/import_state.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_media_files.h"
#include "platform/fake/fake_trash.h"
#include "platform/linux/ffmpeg_media_files.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/media_facts.h"
#include "support/row_signature.h"
#include "support/temporary_home.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CommandHarness;
using test_support::make_media;
using test_support::read_file_text;
using test_support::write_file_text;
using Clock = std::chrono::steady_clock;

// The library commands are added because the tests list and delete projects through the same
// dispatcher that runs the imports.
std::vector<CommandSpec> rows_under_test() {
  std::vector<CommandSpec> rows = import_commands();
  for (auto& row : library_commands()) rows.push_back(std::move(row));
  return rows;
}

// Gives the text as a JSON string with its quotes and escapes, ready to be joined into a request.
std::string quoted(const std::string& text) { return json::to_compact(text); }

// The events the core sent, as compact frames of name and payload, in order.
class SentEvents {
 public:
  // The listeners keep this object's address, so it must stay where it was built. The name is
  // captured as a pointer, which holds because both names are string literals.
  explicit SentEvents(web_shell::EventHub& hub) {
    for (const char* name : {"import-started", "import-progress"}) {
      hub.listen(name, [this, name](const json::Value& payload) {
        // An import may run on another thread than the test, so frames are added under the lock
        // and a waiting test is woken after each one.
        const std::lock_guard lock(mutex_);
        frames_.push_back(std::string(name) + " " + json::to_compact(payload));
        changed_.notify_all();
      });
    }
  }
  // Returns a copy made under the lock, so a test can walk through it while further events come
  // in.
  std::vector<std::string> frames() const {
    const std::lock_guard lock(mutex_);
    return frames_;
  }
  // Waits until a frame holds `text`; false after the deadline.
  bool wait_for(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    // The whole list is searched at each wake and once before the first wait, so a frame that
    // arrived before the call counts too and cannot be missed.
    return changed_.wait_for(lock, deadline, [&] {
      for (const auto& frame : frames_) {
        if (frame.find(text) != std::string::npos) return true;
      }
      return false;
    });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> frames_;
};

class ImportCommands : public ::testing::Test {
 protected:
  // A derived fixture passes its own media files here; without an argument the real FFmpeg ones
  // are used. Both files_ and the ImportState in the harness share the same object, so a test can
  // steer it after construction.
  explicit ImportCommands(
      std::shared_ptr<platform::MediaFiles> files = std::make_shared<platform::linux::FfmpegMediaFiles>())
      : files_(std::move(files)) {
    // The folders come first because fs::canonical fails on a path that does not exist. The
    // library gets the resolved root, so tests that compare project folders resolve root_ as well.
    fs::create_directories(root_);
    fs::create_directories(sources_);
    fs::create_directories(home_.data_home() / "Trash");
    harness_.states().manage(library::Library(fs::canonical(root_), trash_));
    harness_.states().manage(library::ImportState(dialogs_, files_));
  }

  library::ImportState& imports() { return *harness_.states().find<library::ImportState>(); }

  // The request is raw JSON and is wrapped here as the command's one argument, so a test can send
  // a malformed one. The long limit leaves time for a conversion.
  std::string import(const std::string& request, std::chrono::seconds within = std::chrono::seconds(120)) {
    return CommandHarness::marked_text(harness_.call("import_video", R"({"request":)" + request + "}", "main", within));
  }
  std::string import_path(const fs::path& path) { return import(R"({"path":)" + quoted(path.string()) + "}"); }
  std::string call(std::string name, const std::string& arguments) {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }
  json::Value listed() { return *json::parse(call("list_projects", "{}")); }
  fs::path source(const std::string& name) const { return sources_ / name; }
  // An H.264 video of one second with sound, as a camera or a screen recorder writes it.
  fs::path h264_video(const std::string& name) {
    // The check is EXPECT and not ASSERT because a fatal assertion returns without a value and so
    // only compiles in a function returning void. A failed encoding is reported, and the test goes
    // on with the path.
    const fs::path file = source(name);
    EXPECT_TRUE(make_media(file, {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30:duration=1", "-f", "lavfi", "-i",
                                  "sine=duration=1", "-c:v", "libx264", "-c:a", "aac", "-shortest"}));
    return file;
  }

  // The order of these members matters: the paths are worked out from home_, and events_ needs the
  // event hub of a finished harness_. Placing events_ in the fixture means it listens before a
  // test's first import.
  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  fs::path sources_ = home_.home() / "Desktop";
  std::shared_ptr<platform::fake::FakeTrash> trash_ =
      std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash");
  std::shared_ptr<platform::fake::FakeDialogs> dialogs_ = std::make_shared<platform::fake::FakeDialogs>();
  std::shared_ptr<platform::MediaFiles> files_;
  CommandHarness harness_{rows_under_test()};
  SentEvents events_{harness_.application().events()};
};

// Pins the order of the rows, how each one runs and the parameters it takes, with "?" on the
// optional title. A changed signature has to be changed here as well.
TEST_F(ImportCommands, RowsFollowTheCommandTable) {
  std::vector<std::string> rows;
  for (const auto& row : import_commands()) rows.push_back(test_support::row_signature(row));
  EXPECT_EQ(rows, (std::vector<std::string>{"import_video blocking task: <application> Library ImportState request",
                                            "pick_video_file blocking task: ImportState title?",
                                            "list_cloud_videos blocking task: Cloud",
                                            "import_cloud_video blocking task: <application> Library Cloud "
                                            "ImportState videoId"}));
}

// Each bad request must be refused before a project folder is made or an event is sent. The good
// video is there so that the camera rows can fail only because of the camera.
TEST_F(ImportCommands, RefusalsComeBeforeAnyProjectExists) {
  const fs::path video = h264_video("talk.mp4");
  write_file_text(source("empty.mp4"), "");
  fs::create_directories(source("folder.mp4"));
  // Another spelling of the path to talk.mp4, with a doubled slash and a "." step. Comparing the
  // two paths as text would miss that screen and camera are the same file.
  const std::string spaced = sources_.string() + "//./talk.mp4";
  // Links named like videos that lead to something else, outside the sources' folder.
  write_file_text(home_.home() / "notes.txt", "a private note");
  // A link is judged by what it leads to: note.mp4 is refused under the name notes.txt although
  // its own ending is allowed. The dangling link has no target to name, so its own path appears in
  // the reply.
  fs::create_symlink(home_.home() / "notes.txt", source("note.mp4"));
  fs::create_symlink(home_.home() / "nowhere.mp4", source("dangling.mp4"));
  fs::create_symlink(home_.home(), source("home.mp4"));
  struct Case {
    std::string request;
    std::string sentence;
  };
  // The name ".mp4" counts as a file without an extension, as in std::filesystem, and a path
  // ending in a slash has no file name at all, hence "This file". A missing or empty file with a
  // good ending gets past the name check and is refused with its full path.
  const std::vector<Case> cases = {
      {R"({"path":")" + source("talk.avi").string() + R"("})",
       "!talk.avi is not a supported video. Import an MP4, MOV or WebM file."},
      {R"({"path":")" + source("talk").string() + R"("})",
       "!talk is not a supported video. Import an MP4, MOV or WebM file."},
      {R"({"path":")" + source(".mp4").string() + R"("})",
       "!.mp4 is not a supported video. Import an MP4, MOV or WebM file."},
      {R"({"path":")" + sources_.string() + R"(/"})",
       "!This file is not a supported video. Import an MP4, MOV or WebM file."},
      {R"({"path":")" + source("gone.mov").string() + R"("})",
       "!" + source("gone.mov").string() + " could not be found"},
      {R"({"path":")" + source("empty.mp4").string() + R"("})",
       "!" + source("empty.mp4").string() + " is not a video file"},
      {R"({"path":")" + source("folder.mp4").string() + R"("})",
       "!" + source("folder.mp4").string() + " is not a video file"},
      {R"({"path":")" + video.string() + R"(","cameraPath":")" + spaced + R"("})",
       "!Choose a different file for the camera layer"},
      {R"({"path":")" + video.string() + R"(","cameraPath":")" + source("cam.gif").string() + R"("})",
       "!cam.gif is not a supported video. Import an MP4, MOV or WebM file."},
      {R"({"cameraPath":null})", "!missing field `path`"},
      {R"({"path":")" + source("note.mp4").string() + R"("})",
       "!notes.txt is not a supported video. Import an MP4, MOV or WebM file."},
      {R"({"path":")" + video.string() + R"(","cameraPath":")" + source("note.mp4").string() + R"("})",
       "!notes.txt is not a supported video. Import an MP4, MOV or WebM file."},
      {R"({"path":")" + source("dangling.mp4").string() + R"("})",
       "!" + source("dangling.mp4").string() + " could not be found"},
      {R"({"path":")" + source("home.mp4").string() + R"("})",
       "!" + home_.home().filename().string() + " is not a supported video. Import an MP4, MOV or WebM file."},
  };
  for (const Case& c : cases) {
    const std::string answer = import(c.request);
    // The sentence is searched for without its "!" and may have other text around it, so the "!"
    // is checked separately at the start of the reply.
    EXPECT_TRUE(answer.starts_with("!") && answer.find(c.sentence.substr(1)) != std::string::npos)
        << c.request << " gave " << answer;
  }
  // An empty list and no events show that none of the refusals left a project behind.
  EXPECT_EQ(json::to_compact(listed()), "[]");
  EXPECT_TRUE(events_.frames().empty());
}

// An H.264 file is copied without conversion, and "M4V" becomes "mp4" in the copy's name. The
// origin still records "talk.M4V", and the title is the file name without its ending.
TEST_F(ImportCommands, AVideoIsCopiedUnderItsNormalisedNameAndSaysSoInThreeEvents) {
  const fs::path m4v = source("talk.M4V");
  fs::rename(h264_video("talk.mp4"), m4v);
  const std::string answer = import_path(m4v);
  // A refusal is not JSON, and the next line uses the parsed value without checking it, so the
  // test has to stop here if the import failed.
  ASSERT_TRUE(answer.starts_with("{")) << answer;
  const json::Value entry = *json::parse(answer);
  const std::string id = entry.find("id")->as_string();
  const fs::path folder = fs::canonical(root_) / (id + ".vantorix");
  EXPECT_EQ(read_file_text(folder / "screen.mp4"), read_file_text(m4v));  // byte for byte
  // The copy is written under a ".part" name and gets its final name when complete, so nothing of
  // that name may remain after success.
  EXPECT_FALSE(fs::exists(folder / "screen.mp4.part"));
  EXPECT_EQ(entry.find("status")->as_string(), "ready");
  EXPECT_EQ(entry.find("title")->as_string(), "talk");
  EXPECT_EQ(entry.find("mode")->as_string(), "screen");
  EXPECT_NE(answer.find(R"("files":{"screen":"screen.mp4","camera":null,"cursor":null,"thumbnail":null})"),
            std::string::npos);
  EXPECT_EQ(entry.find("durationMs")->to_u64(), 1000U);
  EXPECT_EQ(entry.find("width")->to_u64(), 320U);
  EXPECT_EQ(entry.find("height")->to_u64(), 240U);
  EXPECT_EQ(json::to_compact(*entry.find("origin")), R"({"kind":"file","name":"talk.M4V"})");

  // A plain copy sends one start, one copying event and one done. Its byte counts stay 0, which is
  // how the conversion tests tell it from counted progress.
  const auto frames = events_.frames();
  ASSERT_EQ(frames.size(), 3U);
  // A frame's payload travels with its members in key order, as every event's does.
  EXPECT_TRUE(frames[0].starts_with("import-started {")) << frames[0];
  EXPECT_NE(frames[0].find("\"id\":\"" + id + "\""), std::string::npos);
  EXPECT_NE(frames[0].find(R"("status":"importing")"), std::string::npos);
  EXPECT_EQ(frames[1], R"(import-progress {"file":"screen","message":null,"projectId":")" + id +
                           R"(","receivedBytes":0,"stage":"copying","totalBytes":0})");
  EXPECT_EQ(frames[2], R"(import-progress {"file":null,"message":null,"projectId":")" + id +
                           R"(","receivedBytes":0,"stage":"done","totalBytes":0})");

  // Other containers keep theirs; the title follows the rule for given titles.
  struct Case {
    std::string name;
    std::vector<std::string> encoding;
    std::string title_json;
    std::string copied;
    std::string title;
  };
  // A title of blanks counts as none, so clip.MOV becomes "clip". For "   .webm" the name without
  // its ending is blank as well, which leaves "Imported video". A title of 300 characters is cut
  // to 200.
  const std::vector<Case> cases = {
      {"clip.MOV", {"-c:v", "libx264"}, R"("   ")", "screen.mov", "clip"},
      {"   .webm", {"-c:v", "libvpx-vp9", "-deadline", "realtime"}, "null", "screen.webm", "Imported video"},
      {"named.mp4", {"-c:v", "libx264"}, quoted(std::string(300, 'x')), "screen.mp4", std::string(200, 'x')},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=15:duration=1"};
    arguments.insert(arguments.end(), c.encoding.begin(), c.encoding.end());
    ASSERT_TRUE(make_media(source(c.name), arguments)) << c.name;
    const std::string imported =
        import(R"({"path":)" + quoted(source(c.name).string()) + R"(,"title":)" + c.title_json + "}");
    ASSERT_TRUE(imported.starts_with("{")) << c.name << ": " << imported;
    const json::Value made = *json::parse(imported);
    EXPECT_EQ(made.find("files")->find("screen")->as_string(), c.copied) << c.name;
    EXPECT_EQ(made.find("title")->as_string(), c.title) << c.name;
  }
}

// The link ends in .mp4 and its target in .mov, so the copy's name shows which of the two was
// followed.
TEST_F(ImportCommands, ALinkToAVideoBringsInTheVideoItLeadsTo) {
  const fs::path video = h264_video("talk.mov");
  fs::create_symlink(video, source("link.mp4"));
  const std::string answer = import_path(source("link.mp4"));
  ASSERT_TRUE(answer.starts_with("{")) << answer;
  const json::Value entry = *json::parse(answer);
  const fs::path folder = fs::canonical(root_) / (entry.find("id")->as_string() + ".vantorix");
  // The target's kind names the copy; the origin keeps the name the user chose.
  EXPECT_EQ(read_file_text(folder / "screen.mov"), read_file_text(video));
  // Copying the link itself would pass the comparison of contents above, yet leave the project
  // depending on a file outside its folder.
  EXPECT_FALSE(fs::is_symlink(folder / "screen.mov"));
  EXPECT_EQ(json::to_compact(*entry.find("origin")), R"({"kind":"file","name":"link.mp4"})");
}

// A camera path changes the mode to "screen_camera" and puts a second file beside the screen, each
// keeping its own container: demo.mp4 gives screen.mp4 and facecam.mov gives camera.mov.
TEST_F(ImportCommands, ACameraLayerIsCopiedBesideTheScreenAndBlankMeansNone) {
  const fs::path screen = h264_video("demo.mp4");
  const fs::path camera = h264_video("facecam.mov");
  auto with = json::parse(
      import(R"({"path":)" + quoted(screen.string()) + R"(,"cameraPath":)" + quoted(camera.string()) + "}"));
  ASSERT_TRUE(with && with->is_object());
  EXPECT_EQ(with->find("mode")->as_string(), "screen_camera");
  EXPECT_EQ(with->find("files")->find("camera")->as_string(), "camera.mov");
  EXPECT_EQ(read_file_text(fs::path(with->find("dir")->as_string()) / "camera.mov"), read_file_text(camera));

  // The \t is an escape that JSON turns into a tab, so the camera path consists of white space
  // only. It must count as absent, not as a file that cannot be found.
  auto without = json::parse(import(R"({"path":)" + quoted(screen.string()) + R"(,"cameraPath":"  \t "})"));
  ASSERT_TRUE(without && without->is_object());
  EXPECT_EQ(without->find("mode")->as_string(), "screen");
  EXPECT_TRUE(without->find("files")->find("camera")->is_null());
}

// Content the probe cannot read is no reason to refuse: the file is copied as it is, and the
// unknown duration and size are given as 0. Only an empty file is refused as not being a video, as
// the refusal table shows.
TEST_F(ImportCommands, AFileTheProbeCannotReadIsCopiedAsItIsAndReady) {
  write_file_text(source("odd.mp4"), "not a video at all");
  auto entry = json::parse(import_path(source("odd.mp4")));
  ASSERT_TRUE(entry && entry->is_object());
  EXPECT_EQ(entry->find("status")->as_string(), "ready");
  for (const char* key : {"durationMs", "width", "height"}) EXPECT_EQ(entry->find(key)->to_u64(), 0U) << key;
  EXPECT_EQ(read_file_text(fs::path(entry->find("dir")->as_string()) / "screen.mp4"), "not a video at all");
}

TEST_F(ImportCommands, ProResAndHevcComeOutAsH264WithTheirRotationAndCountedBytes) {
  const fs::path prores = source("master.mov");
  ASSERT_TRUE(make_media(prores, {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=2", "-f", "lavfi", "-i",
                                  "sine=duration=2", "-c:v", "prores_ks", "-c:a", "pcm_s16le"}));
  const fs::path hevc = source("phone.mp4");
  ASSERT_TRUE(make_media(hevc, {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30:duration=1", "-c:v", "libx265",
                                "-x265-params", "log-level=none", "-tag:v", "hvc1"}));
  ASSERT_TRUE(test_support::rotate_first_track(hevc));

  // The time is taken around the whole import because the number of progress events allowed below
  // depends on how long it ran.
  const auto started = Clock::now();
  auto converted = json::parse(import_path(prores));
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  ASSERT_TRUE(converted && converted->is_object());
  const fs::path mov = fs::path(converted->find("dir")->as_string()) / "screen.mov";
  const auto facts = test_support::read_media(mov, 0, 0);
  EXPECT_EQ(facts.codec, "h264");
  EXPECT_EQ(facts.width, 640);
  ASSERT_EQ(facts.audio.size(), 1U);
  EXPECT_EQ(facts.audio[0].codec, "aac");
  // Dividing by 100 accepts 2000 to 2099 ms, since the encoded tracks may end a little after the
  // two seconds asked for.
  EXPECT_EQ(converted->find("durationMs")->to_u64().value_or(0) / 100, 20U);
  // Counted bytes while converting, at most four a second, between the Part's own events.
  std::size_t counted = 0;
  for (const auto& frame : events_.frames()) {
    // The import's own copying event has a total of 0 and is left out, so only the conversion's
    // progress is counted. Each of those must give the size of the source file as its total.
    if (frame.find(R"("stage":"copying")") != std::string::npos &&
        frame.find(R"("totalBytes":0})") == std::string::npos) {
      ++counted;
      EXPECT_NE(frame.find(R"("totalBytes":)" + std::to_string(fs::file_size(prores))), std::string::npos) << frame;
    }
  }
  // An import of 2.6 seconds may send 10 + 1 = 11 counted events, the extra one being the first.
  // There is no lower limit, because a quick conversion may finish before any is due.
  EXPECT_LE(counted, static_cast<std::size_t>(seconds * 4) + 1);

  auto turned = json::parse(import_path(hevc));
  ASSERT_TRUE(turned && turned->is_object());
  const fs::path mp4 = fs::path(turned->find("dir")->as_string()) / "screen.mp4";
  EXPECT_EQ(test_support::read_media(mp4, 0, 0).codec, "h264");
  // The width and height are the stored picture's, before the quarter turn the file asks for.
  EXPECT_EQ(turned->find("width")->to_u64(), 320U);
  EXPECT_EQ(turned->find("height")->to_u64(), 240U);
  const std::string bytes = read_file_text(mp4);
  // The length is given because the pattern contains zero bytes; built from the literal alone, the
  // string would end at the first of them and be empty, and an empty string is found in any file.
  EXPECT_NE(bytes.find(std::string("\x00\x01\x00\x00\x00\x00\x00\x00\xFF\xFF\x00\x00", 12)), std::string::npos)
      << "the display matrix of a quarter turn";
}

// The file must look sound to the probe and break only while being decoded, so that the failure
// comes after the project was made. The project then stays in the list as failed, with the same
// sentence as the reply.
TEST_F(ImportCommands, ADamagedVideoFailsItsProjectWithTheDecodersWords) {
  const fs::path good = source("take.mov");
  // The faststart flag puts the file's index before the media data. At the end of the file it
  // would be overwritten by the loop below, and the file could no longer be recognised as a video.
  ASSERT_TRUE(make_media(good, {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30:duration=1", "-c:v", "prores_ks",
                                "-movflags", "+faststart"}));
  std::string bytes = read_file_text(good);
  // Starts 20000 bytes after the "mdat" mark and overwrites every seventh byte, at 20000, 20007,
  // 20014 and so on to the end. The start of the media data stays whole.
  for (std::size_t at = bytes.find("mdat") + 20000; at < bytes.size(); at += 7) bytes[at] = '\xFF';
  write_file_text(source("damaged.mov"), bytes);

  const std::string answer = import_path(source("damaged.mov"));
  EXPECT_EQ(answer, "!Could not copy " + source("damaged.mov").string() + ": Invalid data found when processing input");
  const json::Value projects = listed();
  ASSERT_EQ(projects.as_array().size(), 1U);
  EXPECT_EQ(projects.as_array()[0].find("status")->as_string(), "failed");
  // The stored failure is the reply without its leading "!", which marks errors in the harness
  // text and is not part of the sentence.
  EXPECT_EQ(projects.as_array()[0].find("failure")->as_string(), answer.substr(1));
}

// Runs the same commands over fake media files, so a copy can be made to fail with a chosen text
// and no video has to be encoded.
class ImportFailures : public ImportCommands {
 protected:
  ImportFailures() : ImportCommands(std::make_shared<platform::fake::FakeMediaFiles>()) {}
  // The cast holds because this fixture's constructor is what fills files_, and it passes a
  // FakeMediaFiles. A fixture derived from this one must leave that as it is.
  platform::fake::FakeMediaFiles& fake() { return static_cast<platform::fake::FakeMediaFiles&>(*files_); }
};

TEST_F(ImportFailures, ACopyThatFailsLeavesAFailedProjectWithTheSentenceCut) {
  write_file_text(source("talk.webm"), "webm bytes");
  const std::string detail(600, 'd');
  // The failure is set up before the import, since it applies to the next copy. With 600
  // characters of detail, the sentence is longer than what the project keeps.
  fake().fail_next_copy(detail);
  const std::string answer = import_path(source("talk.webm"));
  EXPECT_EQ(answer, "!Could not copy " + source("talk.webm").string() + ": " + detail);
  const json::Value project = listed().as_array().at(0);
  EXPECT_EQ(project.find("status")->as_string(), "failed");
  // The reply carries the whole sentence, but the project stores its first 500 characters.
  // Position 1 skips the "!", so the limit is counted from the first letter of the sentence.
  EXPECT_EQ(project.find("failure")->as_string(), answer.substr(1, 500));
  // No "done" after a failure: the answer tells the interface.
  EXPECT_EQ(events_.frames().size(), 2U);
}

// The chosen path comes back as a JSON string. The filter offers the endings the import accepts,
// m4v among them, without their dots.
TEST_F(ImportFailures, TheOpenPanelAsksForOneVideoInTheVideosFolder) {
  dialogs_->choose_next(source("chosen.mp4"));
  EXPECT_EQ(call("pick_video_file", R"({"title":"Choose a video to import"})"), quoted(source("chosen.mp4").string()));
  const auto panels = dialogs_->open_panels();
  ASSERT_EQ(panels.size(), 1U);
  EXPECT_EQ(panels[0].title, "Choose a video to import");
  EXPECT_EQ(panels[0].start_folder, home_.home());  // no user-dirs file: the home folder is the Videos folder
  ASSERT_EQ(panels[0].filters.size(), 1U);
  EXPECT_EQ(panels[0].filters[0].title, "Video");
  EXPECT_EQ(panels[0].filters[0].extensions, (std::vector<std::string>{"mp4", "mov", "m4v", "webm"}));

  // A choice that is not a local file gives null, the same as cancelling, so the caller sees one
  // "nothing chosen" answer. Only a picker that breaks gives an error.
  dialogs_->choose_unusable_next("sftp://host/clip.mp4 is not a folder on this computer");
  EXPECT_EQ(call("pick_video_file", "{}"), "null");
  EXPECT_EQ(call("pick_video_file", "{}"), "null");  // cancelled
  dialogs_->fail_next("the application is closing");
  EXPECT_EQ(call("pick_video_file", "{}"), "!The file picker closed unexpectedly: the application is closing");
}

// A conversion long enough to be stopped in the middle.
class StoppedImports : public ImportCommands {
 protected:
  // MPEG-4 Part 2 is quick to make and, like ProRes, converted on import.
  fs::path long_master() {
    // Twenty seconds at 30 frames a second make 600 frames to convert, which leaves time for a
    // test to see the first counted bytes and step in before the end.
    const fs::path file = source("long.mov");
    EXPECT_TRUE(make_media(
        file, {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=20", "-c:v", "mpeg4", "-q:v", "2"}));
    return file;
  }
  // Runs the import on its own thread until the conversion has counted bytes, then `stop`.
  std::pair<std::string, double> import_and(const fs::path& file, const std::function<void()>& stop) {
    // The answer is written by the import's thread and must not be read before that thread is
    // joined. The second value of the pair is the time from the stop request to the end of the
    // import.
    std::string answer;
    std::jthread running([&] { answer = import_path(file); });
    // Waits for an event whose total is the file's size. The first copying event has a total of 0
    // and cannot match, so the stop lands in the conversion and not before it.
    EXPECT_TRUE(events_.wait_for("\"totalBytes\":" + std::to_string(fs::file_size(file))));
    // The clock starts before the stop call, so a stop that itself waits for the conversion is
    // counted in the measured time.
    const auto stopped = Clock::now();
    stop();
    running.join();
    return {answer, std::chrono::duration<double>(Clock::now() - stopped).count()};
  }
};

// Stopping for exit is not a failure of the video: the caller is told "stopped", but the project
// keeps the status "importing" and is not marked failed.
TEST_F(StoppedImports, AtExitTheConversionEndsWithinASecondAndTheProjectStaysImporting) {
  const auto [answer, seconds] = import_and(long_master(), [this] { imports().stop_for_exit(); });
  EXPECT_EQ(answer, "!Could not copy " + source("long.mov").string() + ": stopped");
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(listed().as_array().at(0).find("status")->as_string(), "importing");
}

TEST_F(StoppedImports, MovedToTheTrashTheImportStopsAndWritesNothingMore) {
  // Filled in by the stop function while the import runs, and used afterwards to check that the
  // folder has left the library.
  std::string id;
  const auto [answer, seconds] = import_and(long_master(), [&] {
    // The project is already in the list while its video is being converted, and this is how its
    // id is known before the import has answered.
    id = listed().as_array().at(0).find("id")->as_string();
    EXPECT_TRUE(call("delete_project", R"({"id":")" + id + R"("})").starts_with("null")) << id;
  });
  // The import reports that its project is gone, not that it was stopped, which tells a deletion
  // apart from an exit.
  EXPECT_EQ(answer, "!This project no longer exists");
  EXPECT_LT(seconds, 5.0);
  EXPECT_FALSE(fs::exists(root_ / (id + ".vantorix")));
  // The answer comes once the conversion has stopped: what it wrote lies in the Trash, unfinished.
  ASSERT_EQ(trash_->trashed().size(), 1U);
  // The unfinished ".part" file went along with the folder, and no final name beside it shows that
  // the conversion was not completed after the move.
  EXPECT_TRUE(fs::exists(trash_->trashed()[0] / "screen.mov.part"));
  EXPECT_FALSE(fs::exists(trash_->trashed()[0] / "screen.mov"));
  // Had the import gone on to save its result after the move, the status in the trashed
  // project.json would read "ready".
  EXPECT_EQ(read_file_text(trash_->trashed()[0] / "project.json").find("\"ready\""), std::string::npos);
}

}  // namespace
}  // namespace vantorix::app::commands
