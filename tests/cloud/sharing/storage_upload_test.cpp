/*
 * Covers upload_to_storage, which sends a file to a part store through sessions opened by the
 * backend, and the readers of the backend's replies. An upload calls begin, then for each part in
 * turn signPart, a PUT to the signed address and recordPart, and finally complete. The tests
 * script the backend by function name and the store by a callback, then compare the order of
 * calls, their arguments and the progress events. Failures differ by where they occur: a part that
 * cannot be stored aborts the session, while a bad begin reply or a failed complete does not.
 */
#include "cloud/sharing/storage/storage_upload.h"

#include "cloud/sharing/storage/upload_replies.h"
#include "cloud/sharing/upload_fixture.h"
#include "cloud/tokens.h"
#include "common/json/json.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using namespace std::chrono_literals;
using test_support::CloudStandIn;
using Answer = test_support::UploadFixture::FunctionAnswer;

// Dereferences the parse result unchecked, so the text must be valid JSON.
json::Value parsed(std::string_view text) { return *json::parse(text); }

TEST(UploadReplies, ReadCountsAsWholeNumbersOfAnyJsonForm) {
  struct Row {
    std::string value;
    std::string outcome;  // the count, or the error
  };
  // Fractions are accepted when they are whole, and -0.0 counts as 0. The largest 64-bit count
  // becomes 18446744073709551616 as a double, so that value is accepted and lowered to the
  // maximum, while 3.7e19 lies beyond it and is refused. Errors print the number without an
  // exponent.
  const Row rows[] = {
      {"5242880", "5242880"},
      {"5242880.0", "5242880"},
      {"0", "0"},
      {"-0.0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616.0", "18446744073709551615"},
      {"2.5", "expected a whole number, got 2.5"},
      {"-1", "expected a whole number, got -1"},
      {"1e-7", "expected a whole number, got 0.0000001"},
      {"3.7e19", "expected a whole number, got 37000000000000000000"},
      {R"("3")", R"(invalid type: string "3", expected f64)"},
      {"null", "invalid type: null, expected f64"},
  };
  for (const Row& row : rows) {
    auto count = read_whole_number(parsed(row.value));
    // Folds the count or the error into one string, so a single column can hold either outcome.
    EXPECT_EQ(count ? std::to_string(*count) : count.error().display(), row.outcome) << row.value;
  }
}

TEST(UploadReplies, ReadTheSessionAndTheSignedAddressAsObjectsOrArrays) {
  // In an object the fields are found by name and an extra one such as "x" is ignored. In an array
  // they are taken by position, so the length has to be exact.
  EXPECT_EQ(*read_begin_upload_reply(parsed(R"({"sessionId":"s","partSizeBytes":5242880.0,"partCount":3,"x":1})")),
            (BeginResult{"s", {5242880}, {3}}));
  EXPECT_EQ(*read_begin_upload_reply(parsed(R"(["s",5,2])")), (BeginResult{"s", {5}, {2}}));
  EXPECT_EQ(*read_signed_part_reply(parsed(R"(["https://store.example/p?sig=1"])")),
            (Signed{"https://store.example/p?sig=1"}));
  const std::pair<std::string, std::string> begin_failures[] = {
      {R"({"sessionId":"s","partSizeBytes":1,"partCount":2.5})", "expected a whole number, got 2.5"},
      {R"({"sessionId":"s","partSizeBytes":1})", "missing field `partCount`"},
      {R"({"sessionId":7,"partSizeBytes":1,"partCount":1})", "invalid type: integer `7`, expected a string"},
      {R"(["s",1])", "invalid length 2, expected struct BeginResult with 3 elements"},
      {"null", "invalid type: null, expected struct BeginResult"},
  };
  for (const auto& [value, error] : begin_failures) {
    EXPECT_EQ(read_begin_upload_reply(parsed(value)).error().display(), error) << value;
  }
  EXPECT_EQ(read_signed_part_reply(parsed("[]")).error().display(),
            "invalid length 0, expected struct Signed with 1 element");
  EXPECT_EQ(read_signed_part_reply(parsed(R"({"url":5})")).error().display(),
            "invalid type: integer `5`, expected a string");
}

// Adds a file maker and a short upload call to the shared fixture, whose default answers carry an
// upload through to storage-1.
class StorageUpload : public test_support::UploadFixture {
 protected:
  // A file of `size` bytes whose every byte tells its offset apart from its neighbours'.
  std::filesystem::path file_of(std::uint64_t size) {
    std::string bytes(size, '\0');
    // The i / 251 term keeps parts distinct. i * 7 alone repeats every 256 bytes, and the part
    // size 5242880 is a multiple of 256, so each part would begin like the file itself. With the
    // term, offset 0 holds 0 and offset 5242880 holds 151, so a part read from the wrong offset is
    // noticed.
    for (std::uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    // The name is fixed, so each call overwrites the file of the one before.
    const auto path = data_.path() / "movie.mp4";
    test_support::write_file_text(path, bytes);
    return path;
  }
  common::Result<std::string> upload(const std::filesystem::path& path) {
    return upload_to_storage(*cloud_, {"project-1", path, "movie.mp4", "video/mp4", "video", std::nullopt});
  }
  void begin_with(std::string value) {
    // The text is captured by value because the answer runs later, during the upload, when the
    // parameter is gone.
    answer("multipartUploads:begin", [value](const json::Value&) { return Answer{value}; });
  }
};

TEST_F(StorageUpload, SendsEachPartFromItsOffsetAndRecordsItsEtagAndLength) {
  // 12000000 bytes make two full parts of 5242880 and a last one of 1514240, so the short final
  // part is covered too.
  const auto path = file_of(12000000);
  const std::string content = test_support::read_file_text(path);
  auto storage_id = upload(path);
  ASSERT_TRUE(storage_id) << storage_id.error().display();
  EXPECT_EQ(*storage_id, "storage-1");

  // Parts go strictly one after another: each is recorded before the next is signed.
  EXPECT_EQ(call_names(),
            (std::vector<std::string>{"action multipartUploads:begin", "action multipartUploads:signPart",
                                      "mutation multipartUploadData:recordPart", "action multipartUploads:signPart",
                                      "mutation multipartUploadData:recordPart", "action multipartUploads:signPart",
                                      "mutation multipartUploadData:recordPart", "action multipartUploads:complete"}));
  EXPECT_EQ(json::to_compact(calls()[0].args),
            R"({"contentType":"video/mp4","fileName":"movie.mp4","sizeBytes":12000000})");
  const auto records = calls_to("multipartUploadData:recordPart");
  ASSERT_EQ(records.size(), 3u);
  // The ETag is passed on with its own quotes, exactly as the store sent it.
  EXPECT_EQ(json::to_compact(records[0].args),
            R"({"etag":"\"etag-1\"","partNumber":1,"sessionId":"s1","sizeBytes":5242880})");
  EXPECT_EQ(json::to_compact(records[2].args),
            R"({"etag":"\"etag-3\"","partNumber":3,"sessionId":"s1","sizeBytes":1514240})");
  EXPECT_EQ(json::to_compact(calls_to("multipartUploads:complete")[0].args), R"({"sessionId":"s1"})");

  const auto sent = puts();
  ASSERT_EQ(sent.size(), 3u);
  const std::uint64_t offsets[] = {0, 5242880, 10485760};
  const std::uint64_t sizes[] = {5242880, 5242880, 1514240};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& request = sent[i].request;
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.target, "/part-" + std::to_string(i + 1));
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(request.body == content.substr(offsets[i], sizes[i])) << "part " << i + 1;
    // The signed address carries the authority; the store gets no token and no media type.
    EXPECT_EQ(request.header("authorization"), "");
    EXPECT_EQ(request.header("content-type"), "");
    EXPECT_EQ(request.header("user-agent"), "VantorixDesktop/0.1.1");
  }
  // The event layer writes an object's keys in byte order.
  EXPECT_EQ(progress_events(),
            (std::vector<std::string>{
                R"({"projectId":"project-1","sentBytes":5242880,"stage":"video","totalBytes":12000000})",
                R"({"projectId":"project-1","sentBytes":10485760,"stage":"video","totalBytes":12000000})",
                R"({"projectId":"project-1","sentBytes":12000000,"stage":"video","totalBytes":12000000})"}));
}

TEST_F(StorageUpload, FailsBeforeAnyCallForAnEmptyOrMissingFileAndWithoutAnAbortForABadBegin) {
  // The file is checked before the session opens, so neither a session nor a token request is
  // spent on it.
  EXPECT_EQ(upload(file_of(0)).error().display(), "The file to upload is empty");
  EXPECT_EQ(upload(data_.path() / "gone.mp4").error().display(), "File error: No such file or directory");
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(web_.requests().empty());

  // The reply is refused as a whole, so even its readable sessionId is not used for an abort.
  begin_with(R"({"sessionId":"s1","partSizeBytes":5242880,"partCount":2.5})");
  EXPECT_EQ(upload(file_of(10)).error().display(), "Project data error: expected a whole number, got 2.5");
  EXPECT_EQ(call_names(), (std::vector<std::string>{"action multipartUploads:begin"}));
}

TEST_F(StorageUpload, TriesAPartThreeTimesEachWithAFreshAddressAndAPauseThatGrows) {
  store([](const CloudStandIn::Request&, int count) {
    // The count starts at 1, so the first two tries fail and the third succeeds.
    if (count <= 2) return CloudStandIn::Answer{500, "busy", "text/plain"};
    return CloudStandIn::Answer{200, "", "", {}, {{"ETag", "\"abc\""}}};
  });
  auto storage_id = upload(file_of(100));
  ASSERT_TRUE(storage_id) << storage_id.error().display();
  // One signature per try: an address is not used again after a failed PUT.
  EXPECT_EQ(calls_to("multipartUploads:signPart").size(), 3u);
  EXPECT_EQ(calls_to("multipartUploadData:recordPart")[0].args.find("etag")->as_string(), "\"abc\"");
  const auto sent = puts();
  ASSERT_EQ(sent.size(), 3u);
  // Lower bounds only: a slow machine may wait longer, never shorter.
  EXPECT_GE(sent[1].at - sent[0].at, 790ms);
  // The lower bound is about twice the first one, so the pause has to grow between tries and not
  // merely repeat.
  EXPECT_GE(sent[2].at - sent[1].at, 1590ms);
}

TEST_F(StorageUpload, AbortsTheSessionWhenAPartCannotBeStored) {
  struct Row {
    std::string name;
    CloudStandIn::Answer store_answer;
    std::string error;
  };
  // All three kinds of failure are tried the full three times, the 403 included. An ETag with
  // characters outside ASCII is treated like a missing one.
  const Row rows[] = {
      {"no etag", {200, "", "", {}, {}}, "Storage did not return an upload ETag"},
      {"unreadable etag", {200, "", "", {}, {{"ETag", "\"caf\xc3\xa9\""}}}, "Storage did not return an upload ETag"},
      {"refused", {403, "no", "text/plain"}, "Storage refused part 1 (403 Forbidden)"},
  };
  for (const Row& row : rows) {
    backend_.forget_requests();
    store([answer = row.store_answer](const CloudStandIn::Request&, int) { return answer; });
    auto failed = upload(file_of(10));
    ASSERT_FALSE(failed) << row.name;
    EXPECT_EQ(failed.error().display(), row.error) << row.name;
    // No recordPart appears, since a part is recorded only after the store has returned a usable
    // ETag.
    EXPECT_EQ(call_names(),
              (std::vector<std::string>{"action multipartUploads:begin", "action multipartUploads:signPart",
                                        "action multipartUploads:signPart", "action multipartUploads:signPart",
                                        "action multipartUploads:abort"}))
        << row.name;
    EXPECT_EQ(json::to_compact(calls_to("multipartUploads:abort")[0].args), R"({"sessionId":"s1"})");
  }
  // Checked over all rows: progress counts stored parts, so failed tries report nothing.
  EXPECT_TRUE(progress_events().empty());
}

TEST_F(StorageUpload, ASigningFailureEndsThePartAtOnceAndAFailedAbortChangesNothing) {
  answer("multipartUploads:signPart", [](const json::Value&) {
    return Answer{std::nullopt, "Upload session expired"};
  });
  answer("multipartUploads:abort", [](const json::Value&) { return Answer{std::nullopt, "Abort failed too"}; });
  // The caller gets the signing error, which is the cause, and not the later one from the abort.
  EXPECT_EQ(upload(file_of(10)).error().display(), "Upload session expired");
  // A single signPart call: only failures at the store are retried, not a refusal to sign.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"action multipartUploads:begin", "action multipartUploads:signPart",
                                                    "action multipartUploads:abort"}));
  EXPECT_TRUE(puts().empty());
}

TEST_F(StorageUpload, AFailedCompleteIsReturnedWithoutAnAbort) {
  answer("multipartUploads:complete", [](const json::Value&) { return Answer{std::nullopt, "Parts do not match"}; });
  EXPECT_EQ(upload(file_of(10)).error().display(), "Parts do not match");
  // A reply of the wrong type fails like a refusal, but as a data error.
  answer("multipartUploads:complete", [](const json::Value&) { return Answer{"42"}; });
  EXPECT_EQ(upload(file_of(10)).error().display(), "Project data error: invalid type: integer `42`, expected a string");
  // Covers both uploads above, as the requests were not cleared in between.
  EXPECT_TRUE(calls_to("multipartUploads:abort").empty());
}

TEST_F(StorageUpload, SendsPartsAsTheBackendCutsThemEvenPastTheEndOfTheFile) {
  // 10 bytes in parts of 5: the third starts at the end (empty), the fourth past it.
  begin_with(R"({"sessionId":"s1","partSizeBytes":5,"partCount":4})");
  store([](const CloudStandIn::Request&, int) { return CloudStandIn::Answer{200, "", "", {}, {{"ETag", ""}}}; });
  EXPECT_EQ(upload(file_of(10)).error().display(), "File error: early eof");
  const auto records = calls_to("multipartUploadData:recordPart");
  // The backend's partCount decides how many parts are tried, not the file size. Parts 1 to 3 are
  // stored and recorded, and part 4 would start at offset 15 of a 10-byte file, so reading it
  // fails and the session is aborted.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(json::to_compact(records[2].args), R"({"etag":"","partNumber":3,"sessionId":"s1","sizeBytes":0})");
  EXPECT_EQ(puts()[2].request.body, "");
  EXPECT_EQ(call_names().back(), "action multipartUploads:abort");

  // No parts at all: straight to complete.
  backend_.forget_requests();
  begin_with(R"({"sessionId":"s2","partSizeBytes":5,"partCount":0})");
  EXPECT_EQ(*upload(file_of(10)), "storage-1");
  EXPECT_EQ(call_names(),
            (std::vector<std::string>{"action multipartUploads:begin", "action multipartUploads:complete"}));
}

TEST_F(StorageUpload, NamesTheVideoWhenOneIsGiven) {
  // The given id only adds videoId to the begin call. The "audio" in the file description is the
  // stage named in the progress events.
  auto storage_id = upload_to_storage_for_video(
      *cloud_, {"project-1", file_of(10), "audio.m4a", "audio/mp4", "audio", Untenanted{}}, std::string("v42"));
  ASSERT_TRUE(storage_id) << storage_id.error().display();
  EXPECT_EQ(json::to_compact(calls()[0].args),
            R"({"contentType":"audio/mp4","fileName":"audio.m4a","sizeBytes":10,"videoId":"v42"})");
  EXPECT_EQ(progress_events(),
            (std::vector<std::string>{R"({"projectId":"project-1","sentBytes":10,"stage":"audio","totalBytes":10})"}));
}

TEST_F(StorageUpload, KeepsTheOrganisationOfItsStartWhenThePersonSwitchesMeanwhile) {
  write_settings(true);
  make_cloud();
  cloud_->token_cache_stale() = false;  // no organisation refresh in the way
  set_account_state(*cloud_, AccountState{true, "Ada", "ada@example.com", std::nullopt, true, {}, std::nullopt});
  *cloud_->tenant_list().lock() = TenantList{
      {{"org_A1", "A", std::nullopt, "admin", std::nullopt}, {"org_B2", "B", std::nullopt, "admin", std::nullopt}},
      "user_abc"};
  // Changes the chosen organisation for user_abc. The lock lasts only for this one statement, so
  // the store callback can call it during an upload.
  const auto choose = [this](std::string id) { cloud_->tenant_map().lock()->entries["user_abc"] = std::move(id); };
  choose("org_A1");
  // Puts the organisation into each access token, so the authorization header shows which one a
  // request was made for.
  name_tokens_after_their_organization();
  store([choose](const CloudStandIn::Request& request, int) {
    // The switch happens during the PUT, after begin and signPart but before recordPart and
    // complete.
    choose("org_B2");
    return CloudStandIn::Answer{200, "", "", {}, {{"ETag", "\"" + request.target + "\""}}};
  });
  ASSERT_TRUE(upload(file_of(10)));
  const auto requests = backend_.requests();
  // begin, signPart, recordPart and complete. The last two follow the switch and must still carry
  // the token of org_A1, because the session was opened there.
  ASSERT_EQ(requests.size(), 4u);
  for (const auto& request : requests) EXPECT_EQ(request.header("authorization"), "Bearer access-org_A1");
}

TEST_F(StorageUpload, NeedsASignedInPersonBeforeTheSessionOpens) {
  secrets_->remove("com.vantorix.desktop.session", session_account());
  // The session is looked for before begin is called, so the backend sees no request from a
  // signed-out person.
  EXPECT_EQ(upload(file_of(10)).error().display(), "Sign in to Vantorix first");
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace vantorix::cloud
