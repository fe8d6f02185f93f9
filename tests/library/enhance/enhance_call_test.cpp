/*
 * Tests the single entry point through which the interface calls the backend's enhancement
 * operations for a project. A call is decoded from its name, its arguments are cut down to the
 * keys that operation takes, and the video id comes from the project's own cloud copy. Operations
 * on a video also need that copy to be on this site and to belong to the organisation in use. The
 * fixture records what reaches the backend, so tests compare both the answer and the request, and
 * a refusal must send nothing.
 */
#include "library/enhance/enhance_call.h"

#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "library/library_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantorix::library {
namespace {

using library::test::LibraryFixture;
using library::test::minimal_project;
using library::test::test_id;
using test_support::UploadFixture;

const std::string kProjectId = test_id(21);

// Every key any operation takes, a key none takes, and a video id of the caller's own.
constexpr char kEveryKey[] =
    R"({"templateId":"t1","name":"Brand","background":"#000","screenPadding":4,"screenRadius":8,"screenShadow":true,)"
    R"("cameraPosition":"br","captionPreset":"bold","introTitle":"Hi","outroTitle":"Bye","defaultCta":{"url":"https://x"},)"
    R"("elementId":"e1","kind":"poll","startMs":0,"endMs":900,"label":"L","description":"D","x":0.1,"y":0.2,)"
    R"("width":0.3,"height":0.4,"url":"https://y","options":["a","b"],"required":false,"proposalId":"p1",)"
    R"("title":"Launch","sourceTimestampMs":1200,"taskId":"k1","status":"done","instruction":"tighter",)"
    R"("silenceRanges":[[0,500]],"hasCaptionTrack":true,"hasTemplate":false,"hasClickMarkers":true,)"
    R"("stray":1,"videoId":"not-mine"})";

// Joins the cloud side, with a backend that records requests and gives scripted answers, to a
// library on disk, since enhance_call needs both.
class EnhanceCallTest : public UploadFixture, public LibraryFixture {
 protected:
  // Each operation in the table gets the same answer, which mixes a number, a string and null so
  // that any reshaping on the way back would show. A test that needs another answer calls answer()
  // again for that path.
  EnhanceCallTest() {
    for (const EnhanceOperation& operation : enhance_operations()) {
      answer(std::string(operation.path),
             [](const json::Value&) { return FunctionAnswer{R"({"ok":[1,"two",null]})"}; });
    }
  }

  // Stores the one test project anew with a cloud copy, replacing an earlier one, so a test can
  // move the copy between servers and organisations. Leaving out the organisation stands for the
  // Personal account.
  void put_shared(std::string server, std::optional<std::string> org_id = std::nullopt,
                  std::optional<std::string> org_name = std::nullopt) {
    Project project = minimal_project(kProjectId);
    CloudCopy copy;
    copy.video_id = "video-9";
    copy.server = std::move(server);
    copy.share_url = copy.server + "/v/tok";
    copy.org_id = std::move(org_id);
    copy.org_name = std::move(org_name);
    project.cloud = copy;
    put_project(project);
  }

  // The command's answer as the interface receives it: the value's text, or "!" and the sentence.
  std::string run(std::string_view call, std::optional<std::string> args, std::string_view id = kProjectId) {
    // The name goes through the same decoding as JSON input, so an unknown operation ends here and
    // never reaches enhance_call.
    auto decoded = json::from_value<EnhanceCall>(json::Value(std::string(call)));
    if (!decoded) return "!" + decoded.error().display();
    std::optional<json::Value> given;
    // The result is dereferenced unchecked, so args must be valid JSON. The text "null" gives a
    // JSON null, which is a different input from passing no arguments at all.
    if (args) given = *json::parse(*args);
    auto value = enhance_call(library(), *cloud_, id, *decoded, given);
    return value ? json::to_compact(*value) : "!" + value.error().display();
  }
};

TEST_F(EnhanceCallTest, EachOperationSendsOneCallWithItsOwnKeysAndTheCopysVideo) {
  // Naming the test's own web address as the server is what makes the copy count as being on this
  // site.
  put_shared(web_.url());
  // Each row is run with the same oversized kEveryKey, so the sent text shows exactly what the
  // operation lets through. "stray" appears nowhere, and the caller's "not-mine" is either
  // replaced by the copy's "video-9" or, as in listTemplates and acceptTaskProposal, left out.
  // Keys are listed in sorted order because to_compact writes them that way.
  const struct {
    const char* call;
    const char* sent;  // "kind path args"
  } rows[] = {
      {"listTemplates", R"(query vantorixV2:listTemplates {})"},
      {"saveTemplate",
       R"(mutation vantorixV2:saveTemplate {"background":"#000","cameraPosition":"br","captionPreset":"bold","defaultCta":{"url":"https://x"},"introTitle":"Hi","name":"Brand","outroTitle":"Bye","screenPadding":4,"screenRadius":8,"screenShadow":true,"templateId":"t1"})"},
      {"listInteractiveElements", R"(query vantorixV2:listInteractiveElements {"videoId":"video-9"})"},
      {"saveInteractiveElement",
       R"(mutation vantorixV2:saveInteractiveElement {"description":"D","elementId":"e1","endMs":900,"height":0.4,"kind":"poll","label":"L","options":["a","b"],"required":false,"startMs":0,"url":"https://y","videoId":"video-9","width":0.3,"x":0.1,"y":0.2})"},
      {"removeInteractiveElement", R"(mutation vantorixV2:removeInteractiveElement {"elementId":"e1"})"},
      {"listDocuments", R"(query vantorixV2:listDocuments {"videoId":"video-9"})"},
      {"listTaskProposals", R"(query vantorixV2:listTaskProposals {"videoId":"video-9"})"},
      {"acceptTaskProposal", R"(mutation vantorixV2:acceptTaskProposal {"proposalId":"p1"})"},
      {"rejectTaskProposal", R"(mutation vantorixV2:rejectTaskProposal {"proposalId":"p1"})"},
      {"listTasks", R"(query vantorixV2:listTasks {"videoId":"video-9"})"},
      {"createTask",
       R"(mutation vantorixV2:createTask {"description":"D","sourceTimestampMs":1200,"title":"Launch","videoId":"video-9"})"},
      {"updateTask",
       R"(mutation vantorixV2:updateTask {"description":"D","status":"done","taskId":"k1","title":"Launch"})"},
      {"updateVideo", R"(mutation videos:update {"description":"D","title":"Launch","videoId":"video-9"})"},
      {"generateDocument", R"(action vantorixV2Actions:generateDocument {"kind":"poll","videoId":"video-9"})"},
      {"generateDirectorPlan",
       R"(action vantorixV2Actions:generateDirectorPlan {"hasCaptionTrack":true,"hasClickMarkers":true,"hasTemplate":false,"instruction":"tighter","silenceRanges":[[0,500]],"videoId":"video-9"})"},
      {"generateMetadata", R"(action vantorixV2Actions:generateMetadata {"videoId":"video-9"})"},
      {"generateTaskProposals", R"(action vantorixV2Actions:generateTaskProposals {"videoId":"video-9"})"},
  };
  // An operation added to the table without a row here fails the test.
  ASSERT_EQ(std::size(rows), enhance_operations().size());
  for (const auto& row : rows) {
    // Clears the previous row's request, so the count of one below belongs to this row alone.
    backend_.forget_requests();
    // The backend's value comes back as it was, whatever its kind.
    EXPECT_EQ(run(row.call, kEveryKey), R"({"ok":[1,"two",null]})") << row.call;
    const auto sent = calls();
    ASSERT_EQ(sent.size(), 1u) << row.call;
    EXPECT_EQ(sent[0].kind + " " + sent[0].path + " " + json::to_compact(sent[0].args), row.sent) << row.call;
  }
}

TEST_F(EnhanceCallTest, ArgumentsAreAnObjectOrNothing) {
  put_shared(web_.url());
  // A null the caller gives is sent as null, not dropped, while a key left out, like the
  // description, is not filled in.
  EXPECT_EQ(run("createTask", R"({"title":"Fix","sourceTimestampMs":null})"), R"({"ok":[1,"two",null]})");
  EXPECT_EQ(json::to_compact(calls_to("vantorixV2:createTask").at(0).args),
            R"({"sourceTimestampMs":null,"title":"Fix","videoId":"video-9"})");
  backend_.forget_requests();
  // A JSON null and absent arguments are both accepted as no arguments. The request made for the
  // null shows that the video id is added all the same.
  EXPECT_EQ(run("listTasks", "null"), R"({"ok":[1,"two",null]})");
  EXPECT_EQ(run("listTasks", std::nullopt), R"({"ok":[1,"two",null]})");
  EXPECT_EQ(json::to_compact(calls().at(0).args), R"({"videoId":"video-9"})");
  backend_.forget_requests();
  // listTemplates takes no keys, yet it refuses these too: the shape of the arguments is checked
  // whatever the operation.
  for (const char* args : {R"(["title"])", R"("title")", "3", "true"}) {
    EXPECT_EQ(run("updateVideo", args), "!Expected an object of arguments") << args;
    EXPECT_EQ(run("listTemplates", args), "!Expected an object of arguments") << args;
  }
  EXPECT_TRUE(calls().empty());
  // A name outside the table, in any other case, is refused before anything is read.
  EXPECT_NE(run("listtemplates", "{}").rfind("!", 0), std::string::npos);
  // rfind with position 0 matches "!" only as the first character, so this asks for a refusal
  // without fixing its wording.
  EXPECT_NE(run("deleteVideo", "{}").rfind("!", 0), std::string::npos);
  EXPECT_TRUE(calls().empty());
}

TEST_F(EnhanceCallTest, TheVideosOperationsNeedItsCopyOnThisSite) {
  put_project(minimal_project(kProjectId));
  // Not the video's: no copy is needed, but the project must exist.
  EXPECT_EQ(run("listTemplates", "{}"), R"({"ok":[1,"two",null]})");
  // A well-formed id without a project and an id that is not of the library's form are told apart
  // even for an operation that needs no video.
  EXPECT_EQ(run("listTemplates", "{}", test_id(99)), "!This project no longer exists");
  EXPECT_EQ(run("listTemplates", "{}", "../escape"), "!Unknown project");
  backend_.forget_requests();
  EXPECT_EQ(run("listTasks", "{}"), "!Share this recording to Vantorix first");
  // A copy on another server counts as no copy, hence the same sentence as for a recording that
  // was never shared.
  put_shared("https://elsewhere.example");
  EXPECT_EQ(run("listTasks", "{}"), "!Share this recording to Vantorix first");
  EXPECT_TRUE(calls().empty());
  // An address that differs only by trailing "/" is this site.
  put_shared(web_.url() + "//");
  EXPECT_EQ(run("listTasks", "{}"), R"({"ok":[1,"two",null]})");
  // The project is only read.
  const std::string before = project_json(kProjectId);
  EXPECT_EQ(run("updateVideo", R"({"title":"New"})"), R"({"ok":[1,"two",null]})");
  EXPECT_EQ(project_json(kProjectId), before);
}

TEST_F(EnhanceCallTest, TheVideosCallIsMadeForTheOrganisationItWasCheckedWith) {
  work_in_organization("org_A1");
  // With the organisation's name in the access token, the authorization header reveals for whom a
  // request was made.
  name_tokens_after_their_organization();
  put_shared(web_.url());
  // The copy has no organisation while org_A1 is in use, so the call is refused; the next case
  // does the same with a copy that belongs to another organisation.
  EXPECT_EQ(run("listTasks", "{}"),
            "!This recording was uploaded to your Personal account. Switch to it to update it.");
  put_shared(web_.url(), "org_B2", "Bolt");
  EXPECT_EQ(run("listTasks", "{}"), "!This recording was uploaded to Bolt. Switch to it to update it.");
  EXPECT_TRUE(calls().empty());

  put_shared(web_.url(), "org_A1", "Acme");
  // The person switches while the call is on its way: the call stays Acme's.
  answer("vantorixV2:listTasks", [this](const json::Value&) {
    // The switch happens inside the backend's handler, after the check has passed and the request
    // has gone out.
    choose("org_B2");
    return FunctionAnswer{"[]"};
  });
  EXPECT_EQ(run("listTasks", "{}"), "[]");
  // A single request shows that the switch did not cause a second attempt under org_B2.
  ASSERT_EQ(backend_.requests().size(), 1u);
  EXPECT_EQ(backend_.requests()[0].header("authorization"), "Bearer access-org_A1");
}

TEST_F(EnhanceCallTest, ABackendFailureIsTheBackendsSentence) {
  put_shared(web_.url());
  // Only the sentence itself may reach the person: the "Uncaught Error: " in front and the stack
  // line after the line break are both cut off. A message with neither, like "Not signed in"
  // below, passes through whole.
  answer("vantorixV2Actions:generateMetadata", [](const json::Value&) {
    return FunctionAnswer{std::nullopt, "Uncaught Error: The transcript is not ready yet\n    at handler"};
  });
  EXPECT_EQ(run("generateMetadata", "{}"), "!The transcript is not ready yet");
  answer("vantorixV2:listTemplates", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Not signed in"}; });
  EXPECT_EQ(run("listTemplates", "{}"), "!Not signed in");
}

}  // namespace
}  // namespace vantorix::library
