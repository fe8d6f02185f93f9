#pragma once

#include "cloud/cloud.h"
#include "platform/fake/fake_secret_store.h"
#include "platform/linux/curl_http_client.h"
#include "support/cloud_stand_in.h"
#include "support/fake_cloud_shell.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::test_support {

// A monotonic clock that moves only when the test says.
class ManualClock final : public cloud::MonotonicClock {
 public:
  std::chrono::steady_clock::time_point now() const override { return start_ + std::chrono::seconds(seconds_.load()); }
  void advance(std::chrono::seconds by) { seconds_ += by.count(); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<long long> seconds_ = 0;
};

// The cloud state over two stand-ins on 127.0.0.1, the web application and the backend, named
// in `settings.json` as a user would save them, with the real HTTP client, an in-memory secret
// store, a recording shell and a manual clock.
class CloudFixture : public ::testing::Test {
 protected:
  CloudFixture() {
    write_settings(false);
    make_cloud();
  }

  // Background work (a browser sign-in's wait) uses the state: it ends before the state goes.
  ~CloudFixture() override { shell_->join_background(); }

  void write_settings(bool organizations) {
    write_file_text(data_.path() / "settings.json", R"({"webUrl":")" + web_.url() + R"(","convexUrl":")" +
                                                        backend_.url() + R"(","organizations":)" +
                                                        (organizations ? "true" : "false") + "}");
  }
  // A fresh state from the data folder, as the next start-up builds it.
  void make_cloud() {
    shell_->join_background();
    auto http = platform::linux::CurlHttpClient::create(std::string(cloud::kUserAgent), test_resolve_);
    cloud_ =
        std::make_unique<cloud::Cloud>(data_.path(), cloud::CloudServices{std::move(*http), secrets_, shell_, clock_});
  }
  std::string session_account() const { return "session:" + web_.url(); }
  void store_session(const std::string& token) {
    secrets_->plant("com.vantorix.desktop.session", session_account(), token);
  }
  // The web application offers its own sessions.
  static CloudStandIn::Answer session_features() { return {200, R"({"auth":"better-auth"})"}; }

  // Names the next make_cloud()'s client reaches at fixed addresses ("host:port:address").
  std::vector<std::string> test_resolve_;
  TemporaryFolder data_;
  CloudStandIn web_;
  CloudStandIn backend_;
  std::shared_ptr<platform::fake::FakeSecretStore> secrets_ = std::make_shared<platform::fake::FakeSecretStore>();
  std::shared_ptr<FakeCloudShell> shell_ = std::make_shared<FakeCloudShell>();
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<cloud::Cloud> cloud_;
};

}  // namespace vantorix::test_support
