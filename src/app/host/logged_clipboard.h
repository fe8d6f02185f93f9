#pragma once

#include "app/host/host_log.h"
#include "platform/clipboard.h"

#include <memory>

namespace vantorix::app {

// The desktop's clipboard with a host-log line for each write:
// {"op":"clipboard","files":[…],"uriList":"file://…\r\n"}. Without a desktop clipboard (the
// headless host) the line is the whole write.
// Thread-safe, as the wrapped clipboard is.
class LoggedClipboard final : public platform::Clipboard {
 public:
  // `clipboard` may be null.
  LoggedClipboard(std::shared_ptr<platform::Clipboard> clipboard, HostLog log)
      : clipboard_(std::move(clipboard)), log_(std::move(log)) {}

  common::Result<void> copy_files(std::span<const std::filesystem::path> files) override;
  // {"op":"clipboard","text":"…"}, every local agent token in the text cut to its shown prefix
  // ("vtl_1a2b3c…").
  common::Result<void> copy_text(std::string_view text) override;
  // {"op":"clipboard","image":{"width":W,"height":H}}
  common::Result<void> copy_image(const platform::Image& image) override;

 private:
  std::shared_ptr<platform::Clipboard> clipboard_;
  HostLog log_;
};

}  // namespace vantorix::app
