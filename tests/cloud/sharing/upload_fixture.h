#pragma once

#include "cloud/account_state.h"
#include "cloud/cloud_fixture.h"
#include "common/json/json.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// A signed-in person (session mode, organisations off) over three stand-ins on 127.0.0.1: the web
// application, the backend answering the multipart upload functions, and the object store behind
// the addresses it signs. Each function's answer can be replaced; by default the backend cuts the
// file into parts of 5 MiB, signs "<store>/part-<n>" and completes with "storage-1", and the store
// answers every PUT with 200 and the ETag "etag-<n>" in quotes.
class UploadFixture : public CloudFixture {
 public:
  // A value of the function, or its failure as the backend words it, with the error data the
  // function threw when it threw some.
  struct FunctionAnswer {
    std::optional<std::string> value;  // JSON text
    std::string error_message = {};
    std::optional<std::string> error_data = {};  // JSON text
  };
  using FunctionHandler = std::function<FunctionAnswer(const common::json::Value& args)>;
  struct Call {
    std::string kind;
    std::string path;
    common::json::Value args;
  };
  // One PUT as the store received it, with when it arrived.
  struct Put {
    CloudStandIn::Request request;
    std::chrono::steady_clock::time_point at;
  };

 protected:
  UploadFixture() {
    store_session("session-1");
    web_.handle([](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      if (request.target == "/api/features") return session_features();
      if (request.target == "/api/auth/convex/token") return {200, R"({"token":"access-1"})"};
      return {404, "{}"};
    });
    answer("multipartUploads:begin", [](const common::json::Value& args) {
      const std::uint64_t size = *args.find("sizeBytes")->to_u64();
      const std::uint64_t parts = (size + kPartSize - 1) / kPartSize;
      return FunctionAnswer{R"({"sessionId":"s1","partSizeBytes":)" + std::to_string(kPartSize) + R"(,"partCount":)" +
                            std::to_string(parts) + "}"};
    });
    answer("multipartUploads:signPart", [this](const common::json::Value& args) {
      const std::string url = store_.url() + "/part-" + std::to_string(*args.find("partNumber")->to_u64());
      return FunctionAnswer{common::json::to_compact(common::json::Value::object({{"url", url}}))};
    });
    answer("multipartUploadData:recordPart", [](const common::json::Value&) { return FunctionAnswer{"null"}; });
    answer("multipartUploads:complete", [](const common::json::Value&) { return FunctionAnswer{R"("storage-1")"}; });
    answer("multipartUploads:abort", [](const common::json::Value&) { return FunctionAnswer{"null"}; });
    backend_.handle([this](const CloudStandIn::Request& request) { return backend_answer(request); });
    store([](const CloudStandIn::Request& request, int) {
      return CloudStandIn::Answer{200, "", "", {}, {{"ETag", "\"etag-" + request.target.substr(6) + "\""}}};
    });
  }

  static constexpr std::uint64_t kPartSize = 5242880;

  void answer(const std::string& path, FunctionHandler handler) {
    std::lock_guard lock(mutex_);
    functions_.insert_or_assign(path, std::move(handler));
  }
  // The store's answer to the n-th PUT (counted from 1 over the whole test).
  void store(std::function<CloudStandIn::Answer(const CloudStandIn::Request&, int)> handler) {
    store_.handle([this, handler = std::move(handler)](const CloudStandIn::Request& request) {
      int count = 0;
      {
        std::lock_guard lock(mutex_);
        puts_.push_back({request, std::chrono::steady_clock::now()});
        count = static_cast<int>(puts_.size());
      }
      return handler(request, count);
    });
  }

  // Signs the person in with organisations on, working in `active` (none: the personal
  // account); the account knows two, "org_A1" (Acme) and "org_B2" (Bolt).
  void work_in_organization(std::optional<std::string> active) {
    write_settings(true);
    make_cloud();
    cloud_->token_cache_stale() = false;  // no organisation refresh in the way
    cloud::set_account_state(*cloud_,
                             cloud::AccountState{true, "Ada", "ada@example.com", std::nullopt, true, {}, std::nullopt});
    *cloud_->tenant_list().lock() = cloud::TenantList{{{"org_A1", "Acme", std::nullopt, "admin", std::nullopt},
                                                       {"org_B2", "Bolt", std::nullopt, "admin", std::nullopt}},
                                                      "user_abc"};
    choose(std::move(active));
    web_.handle([](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      if (request.target == "/api/features") return session_features();
      if (request.target == "/api/auth/organization/set-active") return {200, "{}"};
      if (request.target == "/api/auth/convex/token") return {200, R"({"token":"access-1"})"};
      return {404, "{}"};
    });
  }
  // Each token names the organisation the session was in when it was exchanged
  // ("access-org_A1"; "access-none" before any was made active).
  void name_tokens_after_their_organization() {
    auto session = std::make_shared<TokenSession>();
    web_.handle([session](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      std::lock_guard lock(session->mutex);
      if (request.target == "/api/features") return session_features();
      if (request.target == "/api/auth/organization/set-active") {
        session->organization = common::json::parse(request.body)->find("organizationId")->as_string();
        return {200, "{}"};
      }
      if (request.target == "/api/auth/convex/token") {
        return {200, R"({"token":"access-)" + session->organization + R"("})"};
      }
      return {404, "{}"};
    });
  }
  // Makes the organisation active, or the personal account.
  void choose(std::optional<std::string> organization) {
    auto map = cloud_->tenant_map().lock();
    if (organization) {
      map->entries["user_abc"] = std::move(*organization);
    } else {
      map->entries.erase("user_abc");
    }
  }

  // Every backend call in order, as "kind path".
  std::vector<std::string> call_names() const {
    std::vector<std::string> names;
    for (const Call& call : calls()) names.push_back(call.kind + " " + call.path);
    return names;
  }
  std::vector<Call> calls() const {
    std::vector<Call> found;
    for (const auto& request : backend_.requests()) {
      const auto body = *common::json::parse(request.body);
      found.push_back({request.target.substr(5), body.find("path")->as_string(), *body.find("args")});
    }
    return found;
  }
  std::vector<Call> calls_to(std::string_view path) const {
    std::vector<Call> found;
    for (Call& call : calls()) {
      if (call.path == path) found.push_back(std::move(call));
    }
    return found;
  }
  std::vector<Put> puts() const {
    std::lock_guard lock(mutex_);
    return puts_;
  }
  // The "upload-progress" payloads, in order.
  std::vector<std::string> progress_events() const {
    std::vector<std::string> found;
    for (const auto& [name, payload] : shell_->events()) {
      if (name == "upload-progress") found.push_back(payload);
    }
    return found;
  }

  CloudStandIn store_;

 private:
  struct TokenSession {
    std::mutex mutex;
    std::string organization = "none";
  };

  CloudStandIn::Answer backend_answer(const CloudStandIn::Request& request) {
    const auto body = *common::json::parse(request.body);
    FunctionHandler handler;
    {
      std::lock_guard lock(mutex_);
      const auto found = functions_.find(body.find("path")->as_string());
      if (found == functions_.end()) return {200, R"({"status":"error","errorMessage":"No such function"})"};
      handler = found->second;
    }
    const FunctionAnswer outcome = handler(*body.find("args"));
    if (outcome.value) return {200, R"({"status":"success","value":)" + *outcome.value + "}"};
    const std::string data = outcome.error_data ? R"(,"errorData":)" + *outcome.error_data : "";
    return {500, R"({"status":"error","errorMessage":)" + common::json::to_compact(outcome.error_message) + data + "}"};
  }

  mutable std::mutex mutex_;
  std::map<std::string, FunctionHandler> functions_;
  std::vector<Put> puts_;
};

}  // namespace vantorix::test_support
