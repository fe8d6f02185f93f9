/*
 * Checks that caption tracks within the limits are stored unchanged in the project's
 * captions.json, and that everything else is refused or reads as no track. save_caption_track
 * writes or removes the file, and get_caption_track returns its content, or null where there is no
 * usable one. The tests look at the file as well as the replies, because a refused save must leave
 * the stored bytes alone. The last test saves from several threads at once.
 */
#include "library/edit/caption_track.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vantorix::library::test {
namespace {

// A track of `cues` cues whose compact JSON is exactly `bytes` long (padded in `language`).
json::Value track_of(std::size_t cues, std::size_t bytes = 0) {
  json::Value list = json::Value::array();
  for (std::size_t i = 0; i < cues; ++i) list.push_back(json::Value::object());
  json::Value track = json::Value::object();
  track.set("cues", std::move(list));
  track.set("language", "");
  if (bytes > 0) {
    // The size is measured with an empty language, and each x then adds exactly one byte because
    // it needs no escaping. bytes must not be smaller than that size, or the unsigned subtraction
    // would wrap round.
    const std::size_t size = json::to_compact(track).size();
    track.set("language", std::string(bytes - size, 'x'));
  }
  return track;
}

class CaptionTrack : public EditFixture {
 protected:
  CaptionTrack() { put_project(id_); }

  fs::path file() const { return folder_of(id_) / "captions.json"; }
  json::Value read_back() const {
    auto track = get_caption_track(library(), id_);
    EXPECT_TRUE(track) << (track ? "" : track.error().display());
    return track ? *track : json::Value("<error>");
  }

  const std::string id_ = test_id(3);
};

TEST_F(CaptionTrack, TracksWithinTheLimitsAreStoredAsSentAndReadBack) {
  // Both upper limits are inclusive: exactly 2000 cues and exactly the largest byte size pass. The
  // last track shows that nested fields and fractions survive.
  for (const json::Value& track :
       {parsed(R"({"cues":[],"revision":1})"), track_of(2000), track_of(1, kMaxCaptionTrackBytes),
        parsed(R"({"cues":[{"id":"a","text":"Hi","startMs":0.5,"words":[1,"x"]}],"style":{"preset":"pop"}})")}) {
    ASSERT_TRUE(save_caption_track(library(), id_, track));
    EXPECT_EQ(test_support::read_file_text(file()), json::to_compact(track));
    EXPECT_EQ(read_back(), track);
  }
}

TEST_F(CaptionTrack, TracksOutOfBoundsAreRefusedAndTheStoredOneStays) {
  ASSERT_TRUE(save_caption_track(library(), id_, parsed(R"({"cues":[]})")));
  // The last two rows go just one cue and one byte over the limits.
  const struct {
    json::Value track;
    const char* refusal;
  } cases[] = {
      {parsed(R"({"language":"en"})"), "That caption track could not be read"},
      {parsed(R"({"cues":{}})"), "That caption track could not be read"},
      {parsed(R"([{"cues":[]}])"), "That caption track could not be read"},
      {parsed(R"("cues")"), "That caption track could not be read"},
      {track_of(2001), "That caption track could not be read"},
      {track_of(1, kMaxCaptionTrackBytes + 1), "The caption track is too large"},
  };
  for (const auto& c : cases) {
    auto saved = save_caption_track(library(), id_, c.track);
    ASSERT_FALSE(saved) << json::to_compact(c.track).substr(0, 40);
    EXPECT_EQ(saved.error().display(), c.refusal);
    EXPECT_EQ(test_support::read_file_text(file()), R"({"cues":[]})");
  }
}

TEST_F(CaptionTrack, DamagedOrMissingFilesReadAsNoTrack) {
  EXPECT_TRUE(read_back().is_null());
  // The cue limit holds for reading too: a stored track of 2001 cues is valid JSON but still reads
  // as none.
  for (const std::string& stored :
       {std::string("{not json"), std::string(R"({"cues":5})"), std::string("[]"), json::to_compact(track_of(2001))}) {
    test_support::write_file_text(file(), stored);
    EXPECT_TRUE(read_back().is_null()) << stored.substr(0, 40);
  }
  EXPECT_TRUE(get_caption_track(library(), test_id(99))->is_null()) << "a well-formed id of no project";
  EXPECT_EQ(get_caption_track(library(), "../x").error().display(), "Unknown project");

  fs::remove(file());
  // A directory in the file's place cannot be read at all, which is reported as an error instead
  // of passing for a missing track.
  fs::create_directories(file());
  EXPECT_TRUE(get_caption_track(library(), id_).error().display().starts_with("File error: "));
}

TEST_F(CaptionTrack, NullRemovesTheTrackAndMissingProjectsAreRefusedFirst) {
  EXPECT_TRUE(save_caption_track(library(), id_, std::nullopt)) << "nothing to remove is fine";
  ASSERT_TRUE(save_caption_track(library(), id_, parsed(R"({"cues":[]})")));
  // A JSON null removes the track just as an absent value does.
  ASSERT_TRUE(save_caption_track(library(), id_, json::Value()));
  EXPECT_FALSE(fs::exists(file()));

  EXPECT_EQ(save_caption_track(library(), test_id(98), parsed(R"({"cues":[]})")).error().display(),
            "This project no longer exists");
  EXPECT_FALSE(fs::exists(root() / (test_id(98) + ".vantorix") / "captions.json"));
  EXPECT_EQ(save_caption_track(library(), "v-abcdef", json::Value()).error().display(), "Unknown project");
}

TEST_F(CaptionTrack, ConcurrentSavesLeaveOneWholeTrackAndNoTemporaryFiles) {
  std::vector<std::jthread> writers;
  for (int w = 0; w < 8; ++w) {
    // w is captured by value, since the loop changes it while earlier threads are still running.
    writers.emplace_back([this, w] {
      for (int i = 0; i < 20; ++i) {
        json::Value track = track_of(50);
        track.set("writer", w);
        EXPECT_TRUE(save_caption_track(library(), id_, track));
      }
    });
  }
  // Destroying a jthread joins it, so all 160 saves are over before the file is read.
  writers.clear();
  const json::Value track = read_back();
  ASSERT_TRUE(track.is_object());
  EXPECT_EQ(track.find("cues")->as_array().size(), 50u);
  for (const auto& entry : fs::directory_iterator(folder_of(id_))) {
    EXPECT_TRUE(entry.path().filename() == "captions.json" || entry.path().filename() == "project.json")
        << entry.path();
  }
}

}  // namespace
}  // namespace vantorix::library::test
