#pragma once

#include "app/windows/host.h"
#include "common/json/value.h"
#include "platform/private_line_file.h"
#include "platform/tray.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::app {

// The host log of the automation contract: one JSON object a line for every act towards the
// desktop. Both hosts write it through this one class, so a test reads the same lines whichever
// host runs. Without a file (no --host-log) every call does nothing.
// Thread-safe.
class HostLog {
 public:
  explicit HostLog(std::shared_ptr<platform::PrivateLineFile> file) : file_(std::move(file)) {}

  // The file, shared with the writers of their own lines (the file panels).
  const std::shared_ptr<platform::PrivateLineFile>& file() const { return file_; }

  // {"op":"ready","port":P,"control":"<token>"}: the first line.
  void ready(std::uint16_t port, const std::string& control_token) const;
  // {"op":"setup-done"}: the setup hook has finished.
  void setup_done() const;
  // {"op":<op>,"label":…,"url":…,…}: a window changed.
  void window(std::string_view op, const WindowRecord& window) const;
  // {"op":"shortcut","registered":true,"accelerator":"Super+Shift+Digit2"}, or registered false
  // with a null accelerator when every shortcut was dropped.
  void shortcut(std::optional<std::string_view> registered_accelerator) const;
  // {"op":"tray","menu":[…]}: the tray icon's whole menu, each time it is set. A row is
  // {"kind":"item","id","label","enabled","accelerator"}, {"kind":"separator"} or
  // {"kind":"submenu","id","label","enabled","items":[…]}.
  void tray(const platform::TrayMenu& menu) const;
  // {"op":<op>}: an act that carries nothing more ("exit", "restart").
  void act(std::string_view op) const;
  // {"op":<op>,"label":<label>}: an act on one window beyond its record ("start-dragging").
  void window_act(std::string_view op, std::string_view label) const;
  // {"op":"drag-out","label":…,"path":…,"imageWidth":W,"imageHeight":H}: a file dragged out of a
  // window with a PNG under the pointer (its size 0 × 0 when it does not read).
  void file_drag(std::string_view label, const std::filesystem::path& file, std::span<const std::uint8_t> image) const;
  // Any other act: written as it stands.
  void write(const common::json::Value& line) const;

 private:
  std::shared_ptr<platform::PrivateLineFile> file_;
};

}  // namespace vantorix::app
