#include "app/commands/guide_cloud_commands.h"

#include "cloud/sharing/guides/guide_turns.h"
#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "library/project/library.h"
#include "platform/fake/fake_trash.h"

#include "support/command_harness.h"
#include "support/https_stand_in.h"
#include "support/png_bytes.h"
#include "support/temporary_folder.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using test_support::CloudStandIn;
using test_support::CommandHarness;
using Answer = test_support::UploadFixture::FunctionAnswer;

// The path the probe asks for below the configured web address. Tests compare it with the request
// target exactly, so a doubled slash before it would fail.
constexpr std::string_view kProbe = "/p/vantorix-desktop-check";

// The site probe and the guide images through the dispatcher, signed in over the stand-ins; the
// guide images come from an HTTPS store with a certificate of the test's own authority.
class GuideSiteAndImages : public test_support::UploadFixture {
 protected:
  // The fixture's Cloud is moved into the harness and cloud_ is left null, so from here on a test
  // must reach it through harness_.states(), as set_web_url does.
  GuideSiteAndImages() {
    harness_.states().manage(library::Library(library_.path(), std::make_shared<platform::fake::FakeTrash>(library_.path())));
    harness_.states().manage(cloud::GuideUploadTurns{});
    harness_.states().manage(std::move(*std::exchange(cloud_, nullptr)));
  }
  // OpenSSL takes its default authorities from this variable. The storage certificate comes from
  // the test's own authority, so a client that checks certificates would refuse it without this.
  // It must be set before the first image request.
  void SetUp() override { ::setenv("SSL_CERT_FILE", certificates_.ca_file.c_str(), 1); }
  // The environment belongs to the whole process, and the file it names lies in this test's
  // temporary folder, so the setting must not outlive the test.
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

  // The 40 second limit leaves ample room above the 10 seconds a probe may take, so a slow site
  // shows up as the command's own answer and not as a harness timeout.
  std::string call(std::string name, const std::string& arguments, std::string window = "main") {
    return CommandHarness::marked_text(
        harness_.call(std::move(name), arguments, std::move(window), std::chrono::seconds(40)));
  }
  std::string site_status() { return call("sop_site_status", "{}"); }
  // Answers the feature and token requests itself, so signing in keeps working, and hands the
  // other targets to the handler. A handler that counts or delays therefore sees no sign-in
  // traffic.
  void probe_answers(std::function<CloudStandIn::Answer(const CloudStandIn::Request&)> handler) {
    web_.handle([handler = std::move(handler)](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      if (request.target == "/api/features") return session_features();
      if (request.target == "/api/auth/convex/token") return {200, R"({"token":"access-1"})"};
      return handler(request);
    });
  }
  // Changes the address in the live settings under their lock. It takes effect for the next probe,
  // with no need to build a new Cloud.
  void set_web_url(std::string url) {
    harness_.states().find<cloud::Cloud>()->connection_settings().lock()->web_url = std::move(url);
  }

  std::string image(const std::string& sop_id, const std::string& url, std::string window = "main") {
    return call("cloud_sop_image",
                json::to_compact(json::Value::object({{"sopId", sop_id}, {"url", url}})), std::move(window));
  }
  // "sops:get" answers with the guide whose images are at these addresses.
  void guide_images(const std::string& asset_urls) {
    // The argument is raw JSON, put into the reply as it stands, so a test can list values of the
    // wrong type. The text "null" replaces the whole guide, which is how a deleted guide is
    // reported.
    answer("sops:get", [asset_urls](const json::Value&) {
      return Answer{asset_urls == "null" ? "null" : R"({"_id":"sopAbc","assetUrls":)" + asset_urls + "}"};
    });
  }

  // Members are built in this order and need it: the folder must exist before the certificates are
  // written there, and the certificates before the HTTPS server starts with them.
  test_support::TemporaryFolder library_;
  test_support::TemporaryFolder certificate_folder_;
  test_support::TestCertificates certificates_ = test_support::make_test_certificates(certificate_folder_.path());
  test_support::HttpsStandIn storage_{certificates_};
  CommandHarness harness_{guide_cloud_commands()};
};

// The marker in the page outweighs the status: 403 with the marker is "off", while 403 without it
// is "unknown". The marker is matched with its case, so "OFF" counts as an ordinary page and gives
// "on".
TEST_F(GuideSiteAndImages, TheProbePageDecidesOnOffOrUnknown) {
  const struct {
    int status;
    std::string body;
    std::string expected;
  } rows[] = {
      {404, "<html>guides</html>", R"("off")"},
      {200, R"(<body data-vantorix-sop="off">)", R"("off")"},
      {200, "<script>NEXT_HTTP_ERROR_FALLBACK;404</script>", R"("off")"},
      {200, R"(<body data-vantorix-sop="OFF">)", R"("on")"},
      {200, "", R"("on")"},
      {204, "", R"("on")"},
      {500, "", R"("unknown")"},
      {403, "denied", R"("unknown")"},
      {403, R"(data-vantorix-sop="off")", R"("off")"},
      {302, "", R"("unknown")"},
  };
  for (const auto& row : rows) {
    probe_answers([&row](const CloudStandIn::Request&) { return CloudStandIn::Answer{row.status, row.body, "text/html"}; });
    EXPECT_EQ(site_status(), row.expected) << row.status << " " << row.body;
  }
  const auto probes = web_.requests_to(std::string(kProbe));
  // One request for each row shows that an answer is neither remembered between calls nor asked
  // for again after a 500.
  ASSERT_EQ(probes.size(), std::size(rows));
  EXPECT_EQ(probes[0].method, "GET");
  EXPECT_EQ(probes[0].header("authorization"), "") << "the probe carries no token";
}

// Three trailing slashes must still give the plain probe path. An empty or malformed address gives
// "unknown" as a normal reply, not an error.
TEST_F(GuideSiteAndImages, TheProbeAddressIgnoresTrailingSlashesAndABadAddressIsUnknown) {
  probe_answers([](const CloudStandIn::Request&) { return CloudStandIn::Answer{200, "", "text/html"}; });
  set_web_url(web_.url() + "///");
  EXPECT_EQ(site_status(), R"("on")");
  EXPECT_EQ(web_.requests().back().target, kProbe);
  for (const std::string& address : {std::string(""), std::string("not an address")}) {
    set_web_url(address);
    EXPECT_EQ(site_status(), R"("unknown")") << address;
  }
}

// A probe with no head at all is "unknown", but one whose 200 arrived is judged by that and the 10
// bytes that followed, which hold no marker, so it is "on".
TEST_F(GuideSiteAndImages, ASlowSiteIsJudgedWithinTenSecondsByWhatArrived) {
  // The first probe gets no answer at all; the second gets its head but never its whole body.
  auto arrivals = std::make_shared<std::atomic<int>>(0);
  // The counter is atomic because the two probes may reach the server at the same moment, and
  // shared because the handler stays with web_ after the test body's locals are gone.
  probe_answers([arrivals](const CloudStandIn::Request&) {
    if (++*arrivals == 1) return CloudStandIn::Answer{200, "", "text/html", std::chrono::seconds(12)};
    CloudStandIn::Answer stalled{200, std::string(1000, 'x'), "text/html"};
    stalled.cut_after_bytes = 10;
    stalled.silence_after_cut = std::chrono::seconds(12);
    return stalled;
  });
  const auto started = std::chrono::steady_clock::now();
  // The async policy forces a thread for each probe. A deferred call would run only at get(), one
  // after the other, and take about 20 seconds.
  auto first = std::async(std::launch::async, [this] { return site_status(); });
  auto second = std::async(std::launch::async, [this] { return site_status(); });
  // Which probe arrives first is not fixed, so the results are compared as a set. Two equal
  // answers would collapse into one element and fail the comparison.
  const std::set<std::string> results = {first.get(), second.get()};
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(results, (std::set<std::string>{R"("unknown")", R"("on")"}));
  EXPECT_GE(took, std::chrono::seconds(9));
  EXPECT_LT(took, std::chrono::seconds(12)) << "both probes run at once and give up at 10 s";
}

TEST_F(GuideSiteAndImages, AnImageIsFetchedOnlyFromASignedHttpsAddressOnTheGuidesStorage) {
  const std::string png = test_support::png_bytes(64, 48);
  const std::string signed_path = "/bucket/step.png?X-Amz-Expires=60&x-amz-signature=abc";
  storage_.answer(signed_path, {200, png, true, std::nullopt});
  const std::string on_storage = "https://127.0.0.1:" + std::to_string(storage_.port());
  // Only a1 is a usable address. The number and the malformed text must be passed over without
  // spoiling the guide. The image asked for, step.png, is not listed itself: sharing scheme, host
  // and port with a1 is enough.
  guide_images(R"({"a1":")" + on_storage + R"(/bucket/a1.png?X-Amz-Signature=1","a2":5,"a3":"not a url"})");
  EXPECT_EQ(image("sopAbc", on_storage + signed_path), png);
  const auto asked = calls_to("sops:get");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, "query");
  EXPECT_EQ(json::to_compact(asked[0].args), R"({"sopId":"sopAbc"})");

  // Each of the first five rows breaks one condition: scheme, missing signature, signature in the
  // fragment instead of the query, another host name, and no absolute address. The last passes
  // them all and gets as far as the store, whose 404 is reported.
  const struct {
    std::string url;
    std::string reply;
  } refused[] = {
      {"http://127.0.0.1:" + std::to_string(storage_.port()) + signed_path, "!That image is not part of this guide"},
      {on_storage + "/bucket/step.png?X-Amz-Expires=60", "!That image is not part of this guide"},
      {on_storage + "/bucket/step.png#X-Amz-Signature=abc", "!That image is not part of this guide"},
      {"https://localhost:" + std::to_string(storage_.port()) + signed_path, "!That image is not part of this guide"},
      {"step.png?X-Amz-Signature=abc", "!That image is not part of this guide"},
      {on_storage + "/bucket/gone.png?X-Amz-Signature=abc", "!Vantorix storage refused the image (404)"},
  };
  for (const auto& row : refused) EXPECT_EQ(image("sopAbc", row.url), row.reply) << row.url;
  // The http and localhost rows use the same port and path as the good address, so a fetch for
  // either that reached the store would raise this count above one.
  EXPECT_EQ(storage_.requests(signed_path), 1) << "a refused address is never fetched";
}

TEST_F(GuideSiteAndImages, SaysWhyAGuideImageCannotBeHad) {
  const std::string on_storage = "https://127.0.0.1:" + std::to_string(storage_.port());
  storage_.answer("/gif?X-Amz-Signature=1", {200, "GIF89a and more", true, std::nullopt});
  const std::string gif = on_storage + "/gif?X-Amz-Signature=1";
  // The address stays the same in all rows; only the guide id, the guide's answer or the calling
  // window changes, so each reply has one cause. The GIF row passes the address check and is
  // refused for its content.
  const struct {
    std::string sop_id;
    std::string asset_urls;  // empty: the backend fails
    std::string window;
    std::string reply;
  } rows[] = {
      {std::string(65, 'a'), R"({"a":")" + gif + "\"}", "main", "!Not a Vantorix guide"},
      {"sop-Abc", R"({"a":")" + gif + "\"}", "main", "!Not a Vantorix guide"},
      {"sopAbc", R"({"a":")" + gif + "\"}", "sop-editor", "!Only the Vantorix window can do that"},
      {"sopAbc", "null", "main", "!This guide was deleted."},
      {"sopAbc", "{}", "main", "!That image is not part of this guide"},
      {"sopAbc", R"({"a":")" + gif + "\"}", "main", "!That image is not a PNG, JPEG or WebP image"},
      {"sopAbc", "", "main", "!Guides are unavailable"},
  };
  for (const auto& row : rows) {
    // Clears the record so that the check for an empty one below speaks of this row alone.
    backend_.forget_requests();
    if (row.asset_urls.empty()) {
      // The reply expected for this row is the sentence without "Uncaught Error: ", so the prefix
      // has to be removed on the way to the user.
      answer("sops:get", [](const json::Value&) { return Answer{std::nullopt, "Uncaught Error: Guides are unavailable"}; });
    } else {
      guide_images(row.asset_urls);
    }
    EXPECT_EQ(image(row.sop_id, gif, row.window), row.reply) << row.sop_id;
    if (row.reply == "!Not a Vantorix guide") {
      EXPECT_TRUE(backend_.requests().empty()) << "an id that cannot name a guide is not sent";
    }
  }
}

}  // namespace
}  // namespace vantorix::app::commands
