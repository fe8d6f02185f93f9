#pragma once

#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "library/library_fixture.h"
#include "library/project/project_store.h"
#include "platform/linux/ffmpeg_audio_conversion.h"
#include "support/file_text.h"
#include "support/test_media.h"
#include "transcription/transcript_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// A project published from a screen recording, in a library, for the commands that send its
// published video to the cloud stand-ins; each stored file gets an id of its own ("storage-1",
// "storage-2", … in upload order), so the backend's calls show which is which.
class PublishedProjectFixture : public UploadFixture, public library::test::LibraryFixture {
 protected:
  // What the project's screen recording is.
  enum class Recording { WithSound, Silent, Broken };

  static constexpr std::size_t kPublishedSize = 6000;
  static constexpr std::size_t kThumbnailSize = 300;

  static std::string project_id() { return library::test::test_id(7); }

  PublishedProjectFixture() {
    answer("multipartUploads:complete", [this](const common::json::Value&) {
      return FunctionAnswer{"\"storage-" + std::to_string(++stored_files_) + "\""};
    });
  }

  // A screen recording published with two kept stretches, 0–1 s and 2–2.5 s of the recording.
  static library::Project published_project() {
    library::Project project = library::test::minimal_project(project_id());
    project.edit_revision = 3;
    project.width = 1920;
    project.height = 1080;
    project.description = "How the demo works";
    project.files.screen = "screen.mp4";
    project.files.thumbnail = "thumbnail.jpg";
    library::PublishedFile published;
    published.file = "published.mp4";
    published.mime_type = "video/mp4";
    published.edit_revision = 3;
    published.duration_ms = 1500;
    published.size_bytes = 1;  // stale on purpose: the size sent is the file's
    published.created_at = 1700000005000;
    published.audio_ranges = std::vector<library::SourceRange>{{0, 1000, {}}, {2000, 2500, {}}};
    project.published = published;
    return project;
  }

  // The project with its files: the published video, the thumbnail, the recording and a
  // transcript whose third word falls in the cut between the kept stretches.
  void put_publishable(const library::Project& project, Recording recording = Recording::WithSound) {
    put_project(project);
    const std::filesystem::path folder = folder_of(project.id);
    write_file_text(folder / "published.mp4", std::string(kPublishedSize, 'v'));
    write_file_text(folder / "thumbnail.jpg", std::string(kThumbnailSize, 't'));
    const std::filesystem::path screen = folder / "screen.mp4";
    switch (recording) {
      case Recording::WithSound:
        ASSERT_TRUE(make_media(screen, {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=5", "-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=48000", "-t", "3", "-c:v", "libx264",
                                        "-pix_fmt", "yuv420p", "-c:a", "aac"}));
        break;
      case Recording::Silent:
        ASSERT_TRUE(make_media(screen, {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=5", "-t", "3", "-c:v",
                                        "libx264", "-pix_fmt", "yuv420p"}));
        break;
      case Recording::Broken:
        write_file_text(screen, "not a recording");
        break;
    }
    const auto transcript = transcription::new_transcript_file(
        "whisper-base", "en", 3000, {{0, 1000, "Hello there"}, {1200, 2500, "cut again"}},
        {{100, 400, "Hello"}, {500, 900, "there"}, {1200, 1500, "cut"}, {2100, 2400, "again"}});
    ASSERT_TRUE(transcription::write_transcript_file(folder, transcript));
  }

  // The progress from the `from`-th event on: a stage's own event by its name, the uploader's as
  // "<stage> bytes".
  std::vector<std::string> stages(std::size_t from = 0) const {
    std::vector<std::string> found;
    const std::vector<std::string> payloads = progress_events();
    for (std::size_t i = from; i < payloads.size(); ++i) {
      const common::json::Value event = *common::json::parse(payloads[i]);
      EXPECT_EQ(event.find("projectId")->as_string(), project_id());
      const bool has_bytes = *event.find("totalBytes")->to_u64() > 0;
      found.push_back(event.find("stage")->as_string() + (has_bytes ? " bytes" : ""));
    }
    return found;
  }

  // The transcript of put_publishable on the published edit's timeline (the word said in the cut
  // left out, the one after it moved up to the edit's 1.1 s) and the description, each sent once,
  // for the video.
  void expect_transcript_and_description_sent_to(const std::string& video_id) const {
    const auto transcript = calls_to("videoTranscriptEditing:saveClientTranscript");
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].kind, "mutation");
    EXPECT_EQ(common::json::to_compact(transcript[0].args),
              R"({"language":"en","segments":[{"end":900,"start":100,"text":"Hello there"},)"
              R"({"end":1400,"start":1100,"text":"again"}],"videoId":")" +
                  video_id +
                  R"(","wordChunks":[[{"end":400,"start":100,"text":"Hello"},{"end":900,"start":500,"text":"there"},)"
                  R"({"end":1400,"start":1100,"text":"again"}]]})");
    const auto description = calls_to("videos:update");
    ASSERT_EQ(description.size(), 1u);
    EXPECT_EQ(common::json::to_compact(description[0].args),
              R"({"description":"How the demo works","videoId":")" + video_id + R"("})");
  }

  library::Project saved_project() const { return *library::read_project_file(library(), project_id()); }

  platform::linux::FfmpegAudioConversion audio_conversion_;
  std::atomic<int> stored_files_ = 0;
};

}  // namespace vantorix::test_support
