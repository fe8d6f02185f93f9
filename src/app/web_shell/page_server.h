#pragma once

#include "context/asset_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::app::web_shell {

struct Page {
  std::string body;
  std::string_view content_type;
};

// The content type for a served file, from its extension.
std::string_view content_type_for(std::string_view path);

// A window's request for a path of the application's own origin (the path of the address, without
// query or fragment), answered in this order: an empty path or "/" means "/index.html"; the path;
// the path + ".html"; the path + "/index.html"; finally "/index.html". None only when even
// "/index.html" is missing. Pages carry no security-policy header: none is declared.
// Thread-safe.
std::optional<Page> serve_page(const context::AssetTable& assets, std::string_view path);

}  // namespace vantorix::app::web_shell
