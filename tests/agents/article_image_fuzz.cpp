// Any bytes: reading a picture's type and size never reads past the bytes nor crashes, and what it
// accepts has a size above zero and one of the four types.
#include "agents/article_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto image = vantorix::agents::read_article_image(bytes)) {
    const bool known = image->mime_type == "image/png" || image->mime_type == "image/jpeg" ||
                       image->mime_type == "image/webp" || image->mime_type == "image/gif";
    if (!known || image->width == 0 || image->height == 0) std::abort();
  }
  return 0;
}
