// A guide image brought from storage for the interface: a 32 MiB PNG over HTTPS from a stand-in
// store on 127.0.0.1 through the core's guarded download (the client the cloud state uses, its
// size limit and its signature check), against curl fetching the same address from the same
// server in the same run, rounds interleaved. The "ratio" counter is our rate over curl's; it
// must stay at or above 0.5. An image announced past the limit is refused from its head alone:
// "oversize_ms" is that refusal's time, connection included, beside one whole download's.
#include "cloud/cloud.h"
#include "cloud/sharing/screenshots/cloud_image_fetch.h"
#include "platform/linux/curl_http_client.h"

#include "support/https_stand_in.h"
#include "support/temporary_folder.h"
#include "support/test_certificates.h"
#include "timed_run.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace test_support = vantorix::test_support;
using vantorix::bench::Clock;
using vantorix::bench::run_seconds;
using vantorix::bench::seconds_since;

constexpr std::size_t kImageBytes = 32u << 20;
constexpr std::size_t kOversizeBytes = (40u << 20) + 1;

std::string png_of(std::size_t size) {
  std::string bytes(size, '\x5a');
  const std::string signature = "\x89PNG\r\n\x1a\n";
  bytes.replace(0, signature.size(), signature);
  return bytes;
}

void GuideImageAgainstCurl(benchmark::State& state) {
  test_support::TemporaryFolder folder;
  const auto certificates = test_support::make_test_certificates(folder.path());
  ::setenv("SSL_CERT_FILE", certificates.ca_file.c_str(), 1);
  test_support::HttpsStandIn store(certificates);
  const std::string path = "/bucket/step.png?X-Amz-Signature=abc";
  store.answer(path, {200, png_of(kImageBytes), true, std::nullopt});
  store.answer("/bucket/huge.png?X-Amz-Signature=abc", {200, png_of(kOversizeBytes), true, std::nullopt});
  auto http = vantorix::platform::linux::CurlHttpClient::create(std::string(vantorix::cloud::kUserAgent));
  if (!http) {
    state.SkipWithError("no HTTP client");
    return;
  }
  const std::string url = store.url(path);
  const std::vector<std::string> curl = {"/usr/bin/curl", "--silent", "--fail", "--cacert", certificates.ca_file.string(),
                                         "--output", "/dev/null", url};
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto bytes = vantorix::cloud::fetch_cloud_image(**http, url);
    ours += seconds_since(start);
    if (!bytes || bytes->size() != kImageBytes) state.SkipWithError("the image did not come whole");
    theirs += run_seconds(curl);
  }
  const auto refused_at = Clock::now();
  auto refused = vantorix::cloud::fetch_cloud_image(**http, store.url("/bucket/huge.png?X-Amz-Signature=abc"));
  state.counters["oversize_ms"] = seconds_since(refused_at) * 1000;
  if (refused || refused.error().display() != vantorix::cloud::kImageTooLarge) state.SkipWithError("a huge image was not refused");
  const double megabytes = static_cast<double>(kImageBytes) * static_cast<double>(state.iterations()) / 1e6;
  state.counters["ratio"] = (megabytes / ours) / (megabytes / theirs);
  state.counters["ours_MBps"] = megabytes / ours;
  state.counters["curl_MBps"] = megabytes / theirs;
  ::unsetenv("SSL_CERT_FILE");
}
BENCHMARK(GuideImageAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace
