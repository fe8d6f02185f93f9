#pragma once

#include "common/result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// Plain HTTP GETs whose body is handed on piece by piece as it arrives, never held whole.
namespace vantorix::platform {

// The head of an answer.
struct HttpHead {
  int status = 0;
  std::string reason;  // the status's standard reason phrase ("Not Found"); empty for an unknown code
  // The body's exact length when the answer states one.
  std::optional<std::uint64_t> content_length;
};

// Called once with the head, then with each piece of the body. An error from either ends the
// transfer at once and is what get() returns.
struct HttpDownloadHandlers {
  std::function<common::Result<void>(const HttpHead& head)> on_head;
  std::function<common::Result<void>(std::span<const std::byte> piece)> on_piece;
  // Asked about once a second while the transfer runs, also while no byte arrives; an error
  // ends the transfer and is what get() returns. Optional.
  std::function<common::Result<void>()> keep_going;
};

// Thread-safe: each call has its own connection. Calls block until the body ends: run them on
// the blocking pool.
class HttpDownloads {
 public:
  virtual ~HttpDownloads() = default;
  // One GET with the client's own headers and time-outs, not retried. Fails with a network error
  // ("Network error: {}") when no answer came or the body broke off, else with the handlers' error.
  virtual common::Result<void> get(const std::string& url, const HttpDownloadHandlers& handlers) = 0;
};

}  // namespace vantorix::platform
