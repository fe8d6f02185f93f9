/*
 * Turns a request path into a page by trying a short list of asset names until one loads, then
 * labels the body by the name that loaded. An unknown path therefore ends at the index page, not
 * in an error, as long as that asset exists.
 */
#include "app/web_shell/page_server.h"

#include <array>
#include <utility>

namespace vantorix::app::web_shell {
namespace {

constexpr std::string_view kIndex = "/index.html";

bool ends_with(std::string_view text, std::string_view end) {
  // The size test comes first because the subtraction would wrap for a text shorter than its
  // ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".m4a", "audio/mp4"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".md", "text/markdown; charset=utf-8"},
      {".woff2", "font/woff2"},
  }};
  // Letter case counts here, so ".PNG" falls through to plain bytes.
  for (const auto& [extension, type] : kTypes) {
    if (ends_with(path, extension)) return type;
  }
  return "application/octet-stream";
}

std::optional<Page> serve_page(const context::AssetTable& assets, std::string_view path) {
  if (path.empty() || path == "/") path = kIndex;
  // For "/docs/" the names are "/docs/", "/docs/.html", "/docs/index.html" and "/index.html"; the
  // slash test avoids a doubled slash.
  const std::string candidates[] = {std::string(path), std::string(path) + ".html",
                                    std::string(path) + (ends_with(path, "/") ? "index.html" : "/index.html"),
                                    std::string(kIndex)};
  for (const auto& candidate : candidates) {
    // The type follows the candidate, not the request: "/about" found as "/about.html" is HTML.
    if (auto body = assets.load(candidate)) return Page{std::move(*body), content_type_for(candidate)};
  }
  return std::nullopt;
}

}  // namespace vantorix::app::web_shell
