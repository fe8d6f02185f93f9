#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What an article export needs to know of a downloaded picture before it writes the texts that
// name it: its type and its size, told from its bytes as the interface's image record tells them
// (PNG, JPEG, WebP or GIF by their first bytes; the size from the header). Thread-safe: pure.
namespace vantorix::agents {

struct ArticleImage {
  std::string_view mime_type;  // "image/png", "image/jpeg", "image/webp" or "image/gif"
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const ArticleImage&, const ArticleImage&) = default;
};

// None for bytes of another type, or whose header gives no size above zero.
std::optional<ArticleImage> read_article_image(std::string_view bytes);

}  // namespace vantorix::agents
