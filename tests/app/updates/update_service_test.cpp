// The update service on a scripted updater and a virtual clock: the gate, the schedule, the
// status and its events, held restarts, install failures and overlapping commands.
#include "app/commands/update_commands.h"
#include "app/startup/application.h"
#include "app/updates/update_check_loop.h"
#include "app/updates/update_commands.h"
#include "app/updates/update_endpoint.h"
#include "app/updates/update_service.h"
#include "app/updates/updates_state.h"
#include "library/export/export_state.h"
#include "platform/fake/fake_updater.h"

#include "support/command_harness.h"
#include "support/recorded_frames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::app {
namespace {

using ::testing::ElementsAre;
using platform::fake::FakeUpdater;
using platform::fake::release_update;

// Where the virtual clock starts, in milliseconds. It is not zero, so a time taken from it can be
// told from the 0 that idle_since holds while the application is busy.
constexpr std::uint64_t kStart = 1'000'000;

// Sets up an application with a main window that records its frames, an export state that can be
// made busy, and a clock that moves only when a test stores to now_. The Updates state is left out
// of SetUp: a test calls register_updates first, and updates() relies on that because it
// dereferences the lookup without a check.
class UpdateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context::WindowConfig main;
    main.label = "main";
    ASSERT_TRUE(app().windows().create(main));
    app().events().attach("main", frames_);
    // set_exporting looks this state up and dereferences it, so it has to be managed before a test
    // makes the application busy.
    app().states().manage(library::ExportState(nullptr));
  }

  // The endpoint is a variant: an address with its key turns updates on, a reason turns them off.
  // The last part is the clock, which reads now_ at each call, so a test sets the time and then
  // triggers a tick or a check.
  void register_updates(std::variant<UpdateEndpoint, UpdateOffReason> endpoint = UpdateEndpoint{"https://u.example/desktop/latest.json", "key"}) {
    app().states().manage(Updates(Updates::Parts{std::move(endpoint), "0.1.1", platform::fake::factory_of(updater_),
                                                 "/opt/vantorix/vantorix", [](const auto&) { return true; },
                                                 [this] { return now_.load(); }}));
  }

  Application& app() { return harness_.application(); }
  Updates& updates() { return *app().states().find<Updates>(); }
  void set_exporting(bool is_exporting) { app().states().find<library::ExportState>()->set_busy(is_exporting); }

  // The phases (and progress while downloading) of every "vantorix-update" event so far.
  std::vector<std::string> sent() {
    std::vector<std::string> phases;
    for (const auto& frame : frames_->received()) {
      if (frame.find(R"("event":"vantorix-update")") == std::string::npos) continue;
      // Skips the 10 characters of the payload key with its colon. The payload runs to the end of
      // the frame, so the last character, dropped in the next line, is the brace that closes the
      // frame and not part of the status.
      const std::string text = frame.substr(frame.find(R"("payload":)") + 10);
      auto status = common::json::from_text<UpdateStatus>(text.substr(0, text.size() - 1));
      if (!status) continue;
      std::string line = common::json::to_compact(status->phase);
      // Cuts the printed number to two decimals without rounding: 0.020000 becomes 0.02, and 0.029
      // would too. The phase is printed as JSON, which is why the expected strings contain quotes.
      if (status->progress) line += " " + std::to_string(*status->progress).substr(0, 4);
      phases.push_back(line);
    }
    return phases;
  }

  test_support::CommandHarness harness_{commands::update_commands()};
  std::shared_ptr<FakeUpdater> updater_ = std::make_shared<FakeUpdater>();
  std::shared_ptr<test_support::RecordedFrames> frames_ = std::make_shared<test_support::RecordedFrames>();
  // Atomic because a check may run on another thread, as in the test of overlapping checks, and
  // read the clock there.
  std::atomic<std::uint64_t> now_ = kStart;
};

// Blanks around the address and the key are trimmed before they are judged, and a port is allowed.
// A debug build is reported first, even when address and key are empty too. The scheme has to be
// lowercase https, the host may be neither empty nor contain a blank, and a key of blanks counts
// as none.
TEST(UpdateEndpointGate, LetsOnlyAnHttpsAddressWithAKeyThrough) {
  const struct {
    UpdateSource source;
    std::optional<UpdateOffReason> off;
  } rows[] = {
      {{" https://dl.example/desktop/latest.json \n", "key", false}, std::nullopt},
      {{"https://dl.example:8443/desktop/latest.json", " key ", false}, std::nullopt},
      {{"https://dl.example/desktop/latest.json", "key", true}, UpdateOffReason::DebugBuild},
      {{"", "", true}, UpdateOffReason::DebugBuild},
      {{"http://dl.example/desktop/latest.json", "key", false}, UpdateOffReason::NotConfigured},
      {{"HTTPS://dl.example/desktop/latest.json", "key", false}, UpdateOffReason::NotConfigured},
      {{"https:///desktop/latest.json", "key", false}, UpdateOffReason::NotConfigured},
      {{"https://dl example/latest.json", "key", false}, UpdateOffReason::NotConfigured},
      {{"https://dl.example/desktop/latest.json", "  ", false}, UpdateOffReason::NotConfigured},
      {{"   ", "key", false}, UpdateOffReason::NotConfigured},
  };
  for (const auto& row : rows) {
    const auto gate = configured_update_endpoint(row.source);
    if (row.off) {
      ASSERT_TRUE(std::holds_alternative<UpdateOffReason>(gate)) << row.source.manifest_url;
      EXPECT_EQ(std::get<UpdateOffReason>(gate), *row.off) << row.source.manifest_url;
    } else {
      ASSERT_TRUE(std::holds_alternative<UpdateEndpoint>(gate)) << row.source.manifest_url;
      EXPECT_EQ(std::get<UpdateEndpoint>(gate).public_key, "key");
      // Matters for the first row, whose address ends in a newline: the endpoint must hold the
      // trimmed text, not the text that was passed in.
      EXPECT_FALSE(std::get<UpdateEndpoint>(gate).manifest_url.ends_with('\n'));
    }
  }
}

// marked_text puts "!" in front of a failed command's message. With updates off, a check fails
// with the sentence for its reason, a restart fails as if nothing were ready, and the status still
// succeeds and names the reason in offReason.
TEST_F(UpdateServiceTest, UpdatesOffAnswerWithTheirSentences) {
  const struct {
    UpdateOffReason reason;
    std::string check;
    std::string status;
  } rows[] = {
      {UpdateOffReason::NotConfigured, "!Updates aren't set up for this build.", R"("offReason":"not_configured")"},
      {UpdateOffReason::DebugBuild, "!Development builds don't update themselves.", R"("offReason":"debug_build")"},
  };
  for (const auto& row : rows) {
    // Each reason gets its own harness, since the fixture's application would hold a single
    // Updates state. The updater is shared by both, so the final look at its calls covers all the
    // commands above.
    test_support::CommandHarness harness(commands::update_commands());
    harness.states().manage(Updates(Updates::Parts{row.reason, "0.1.1", platform::fake::factory_of(updater_), {}, {},
                                                   [] { return kStart; }}));
    EXPECT_EQ(test_support::CommandHarness::marked_text(harness.call("check_for_update", "{}")), row.check);
    EXPECT_EQ(test_support::CommandHarness::marked_text(harness.call("restart_to_update", "{}")), "!No update is ready yet.");
    EXPECT_EQ(test_support::CommandHarness::marked_text(harness.call("update_status", "{}")),
              R"({"enabled":false,)" + row.status +
                  R"(,"currentVersion":"0.1.1","phase":"idle","version":null,"notes":null,"date":null,"progress":null,)"
                  R"("error":null,"lastCheckedAt":null})");
  }
  EXPECT_THAT(updater_->calls(), ::testing::IsEmpty());
}

// Every boundary is tried one millisecond early and then exactly, so a wait counts as over when
// the elapsed time equals it. tick_at returns the number of updater calls so far; with no update
// on offer, each check adds one and there is no download.
TEST_F(UpdateServiceTest, ChecksFollowTheSchedule) {
  register_updates();
  updater_->offer(std::nullopt);
  const auto tick_at = [&](std::uint64_t at) {
    now_ = at;
    run_update_loop_tick(app(), updates());
    return updater_->calls().size();
  };
  EXPECT_EQ(tick_at(kStart + 19'999), 0u);
  EXPECT_EQ(tick_at(kStart + 20'000), 1u);  // the first check, 20 s after start
  const std::uint64_t first = kStart + 20'000;
  EXPECT_EQ(tick_at(first + 14'399'999), 1u);
  EXPECT_EQ(tick_at(first + 14'400'000), 2u);  // 4 h after the last one began
  const std::uint64_t second = first + 14'400'000;
  // The times are unsigned, so a plain subtraction of the last check from this earlier time would
  // wrap to a huge number and start a check at once.
  EXPECT_EQ(tick_at(second - 5'000'000), 2u);  // the clock went back: no time passed
  updater_->fail_checks("the server is down");
  // The regular four hours still count from the second check; the clock having gone back in
  // between did not move it. This check fails, which shortens the next wait.
  EXPECT_EQ(tick_at(second + 14'400'000), 3u);
  const std::uint64_t failed = second + 14'400'000;
  EXPECT_EQ(update_status_snapshot(updates()).error, "Couldn't check for updates: the server is down");
  // A failed check sets the error but leaves this time alone, so it tells when the server last
  // answered, not when it was last asked.
  EXPECT_EQ(update_status_snapshot(updates()).last_checked_at, second);  // kept from the last answer
  EXPECT_EQ(tick_at(failed + 3'599'999), 3u);
  EXPECT_EQ(tick_at(failed + 3'600'000), 4u);  // 1 h after a failed one
}

// The script gives chunk sizes, the total length and an optional failure. Out of 1000 bytes the
// running sums are 19, 20, 30, 50 and 2050. After the initial 0.00, 0.019 is too small a step to
// report, 0.02 is sent, 0.03 is skipped as only 0.01 further, and 0.05 is sent. The last sum
// exceeds the length and is capped at 1.00.
TEST_F(UpdateServiceTest, ADownloadReportsProgressInStepsAndEndsReady) {
  register_updates();
  updater_->offer(release_update("0.2.0", "  Faster exports\nFixes", "2026-12-01"));
  updater_->set_download({{19, 1, 10, 20, 2000}, 1000, std::nullopt});
  EXPECT_EQ(test_support::CommandHarness::marked_text(harness_.call("check_for_update", "{}")),
            R"({"enabled":true,"offReason":null,"currentVersion":"0.1.1","phase":"ready","version":"0.2.0",)"
            R"("notes":"  Faster exports\nFixes","date":"2026-12-01","progress":null,"error":null,"lastCheckedAt":1000000})");
  EXPECT_THAT(sent(), ElementsAre(R"("checking")", R"("downloading" 0.00)", R"("downloading" 0.02)", R"("downloading" 0.05)",
                                  R"("downloading" 1.00)", R"("ready")"));
  EXPECT_TRUE(has_downloaded_update(updates()));
  // While an update waits, neither a command nor the loop checks.
  now_ = kStart + 100'000'000;
  run_update_loop_tick(app(), updates());
  EXPECT_THAT(test_support::CommandHarness::marked_text(harness_.call("check_for_update", "{}")), ::testing::HasSubstr(R"("phase":"ready")"));
  // Still one check and one download, although the clock moved far beyond the four hours and the
  // command was called again.
  EXPECT_THAT(updater_->calls(), ElementsAre("check", "download 0.2.0"));
}

// Without a total there is no fraction to compute, so the two chunks add no event after the
// initial 0.00. The download still ends ready.
TEST_F(UpdateServiceTest, WithoutALengthProgressStaysZeroAndBlankNotesAreNone) {
  register_updates();
  platform::ReleaseUpdate update = release_update("0.2.0", " \n\t");
  // A number where the date is expected as text must not fail the check; the status just carries
  // no date.
  update.manifest.set("pub_date", 20261201);
  updater_->offer(update);
  updater_->set_download({{400, 400}, std::nullopt, std::nullopt});
  const UpdateStatus status = run_update_check(app(), updates());
  EXPECT_EQ(status.phase, UpdatePhase::Ready);
  EXPECT_EQ(status.notes, std::nullopt);
  EXPECT_EQ(status.date, std::nullopt);
  EXPECT_THAT(sent(), ElementsAre(R"("checking")", R"("downloading" 0.00)", R"("ready")"));
}

// The command answers with a status in the error phase that still names the version. Nothing is
// kept to install, so a restart is refused, and the failure flag is set as it is for a check that
// got no answer.
TEST_F(UpdateServiceTest, AFailedDownloadIsAnErrorStatusNotACommandFailure) {
  register_updates();
  updater_->offer(release_update("0.2.0"));
  updater_->set_download({{10}, 100, "The signature does not match the update"});
  EXPECT_THAT(test_support::CommandHarness::marked_text(harness_.call("check_for_update", "{}")),
              ::testing::HasSubstr(R"("phase":"error","version":"0.2.0","notes":null,"date":null,"progress":null,)"
                                   R"("error":"Version 0.2.0 couldn't be downloaded or verified: The signature does not match the update")"));
  EXPECT_FALSE(has_downloaded_update(updates()));
  EXPECT_TRUE(updates().last_check_failed().load());
  EXPECT_EQ(test_support::CommandHarness::marked_text(harness_.call("restart_to_update", "{}")), "!No update is ready yet.");
}

// The wait is measured between ticks, so a change of the export state counts once a tick sees it.
// Idle from 2'000, the tick at 6'999 is 4'999 ms in and too early. The busy tick at 8'000 discards
// that wait, the next one starts at 10'000, and the install comes at 15'000, exactly 5'000 ms
// later.
TEST_F(UpdateServiceTest, ARestartWaitsUntilTheApplicationHasBeenIdleForFiveSeconds) {
  register_updates();
  updater_->offer(release_update("0.2.0"));
  updater_->set_download({{10}, 10, std::nullopt});
  ASSERT_EQ(run_update_check(app(), updates()).phase, UpdatePhase::Ready);

  set_exporting(true);
  // While an export runs, the command still succeeds; it notes the wish to restart and leaves the
  // install to a later loop tick.
  EXPECT_THAT(test_support::CommandHarness::marked_text(harness_.call("restart_to_update", "{}")),
              ::testing::HasSubstr(R"("phase":"restart_held")"));
  const auto tick_at = [&](std::uint64_t at) {
    now_ = at;
    run_update_loop_tick(app(), updates());
  };
  tick_at(kStart + 1'000);
  // Zero means no idle period is running, because the tick just before found the export busy.
  EXPECT_EQ(updates().idle_since().load(), 0u);
  set_exporting(false);
  tick_at(kStart + 2'000);  // idle from here
  tick_at(kStart + 6'999);
  set_exporting(true);
  tick_at(kStart + 8'000);  // busy again: the wait starts over
  set_exporting(false);
  tick_at(kStart + 10'000);
  tick_at(kStart + 14'999);
  EXPECT_FALSE(updates().restart_requested().load());
  EXPECT_THAT(updater_->calls(), ElementsAre("check", "download 0.2.0"));
  tick_at(kStart + 15'000);
  // The 10 bytes are the size of the scripted download, so the install was given what the check
  // had fetched, with no second download.
  EXPECT_THAT(updater_->calls(), ElementsAre("check", "download 0.2.0", "install 0.2.0 10 bytes"));
  EXPECT_TRUE(updates().restart_requested().load());
  // The hold is cleared once the install has gone through; from here the restart request stands in
  // its place.
  EXPECT_FALSE(updates().restart_held().load());
  EXPECT_EQ(update_status_snapshot(updates()).phase, UpdatePhase::Installing);
}

// No export is running, so the command installs at once, without the five-second wait, and can
// return the failure itself. The same sentence ends up in the status. The downloaded update is
// given up, so a second restart finds none ready and a new check has to fetch it again.
TEST_F(UpdateServiceTest, AFailedInstallDropsTheUpdate) {
  register_updates();
  updater_->offer(release_update("0.2.0"));
  updater_->set_download({{10}, 10, std::nullopt});
  ASSERT_EQ(run_update_check(app(), updates()).phase, UpdatePhase::Ready);
  updater_->fail_installs("Vantorix cannot write to its folder /opt/vantorix (Permission denied)");
  // The updater's own text is wrapped: a sentence opening before it, then a full stop and the
  // advice to download by hand.
  const std::string message =
      "The update couldn't be installed: Vantorix cannot write to its folder /opt/vantorix (Permission denied). "
      "Download the latest Vantorix to update.";
  EXPECT_EQ(test_support::CommandHarness::marked_text(harness_.call("restart_to_update", "{}")), "!" + message);
  EXPECT_EQ(update_status_snapshot(updates()).error, message);
  EXPECT_EQ(update_status_snapshot(updates()).phase, UpdatePhase::Error);
  EXPECT_FALSE(updates().restart_requested().load());
  EXPECT_EQ(test_support::CommandHarness::marked_text(harness_.call("restart_to_update", "{}")), "!No update is ready yet.");
}

// The first check is held inside the updater on another thread. The second call must return the
// current status, phase checking, without asking the updater; if it did ask, it would be held as
// well and this thread would never reach release_checks.
TEST_F(UpdateServiceTest, ASecondCheckAnswersAtOnceWhileTheFirstRuns) {
  register_updates();
  updater_->offer(std::nullopt);
  updater_->hold_checks();
  auto first = std::async(std::launch::async, [&] { return check_for_update(app()); });
  // The second call may start only after the first has reached the updater, or it could become the
  // running check itself. The deadline turns a check that never arrives into a failed assertion
  // instead of an endless loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (updater_->waiting_checks() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_EQ(updater_->waiting_checks(), 1);
  auto second = check_for_update(app());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->phase, UpdatePhase::Checking);
  updater_->release_checks();
  auto answered = first.get();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->phase, UpdatePhase::UpToDate);
  EXPECT_EQ(updater_->calls().size(), 1u);
  // The flag has to be cleared when the check ends, or later calls would keep answering that one
  // is still running.
  EXPECT_FALSE(updates().checking().load());
}

}  // namespace
}  // namespace vantorix::app
