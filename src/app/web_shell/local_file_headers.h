#pragma once

#include <boost/beast/http/fields.hpp>

#include <string_view>

namespace vantorix::app::web_shell {

// The policy that every answer of the local-file protocol carries: a file from the library is
// data, never a page of the application. A document loaded from it would run sandboxed, in an
// origin of its own, with nothing but its own media and images.
inline constexpr std::string_view kLocalFilePolicy = "sandbox; default-src 'none'; media-src 'self'; img-src 'self'";

// How a local file is served: audio, video and raster images with their own type, to be played
// or shown; anything else as bytes to save.
struct LocalFileType {
  std::string_view content_type;
  bool is_attachment = false;
};

// From the file's extension, in any letter case.
LocalFileType local_file_type(std::string_view path);

// nosniff and the sandbox policy, for every answer of the protocol (refusals too).
void set_local_file_policy(boost::beast::http::fields& fields);

// The policy, the file's type and, for an attachment, the disposition.
void set_local_file_headers(boost::beast::http::fields& fields, const LocalFileType& type);

}  // namespace vantorix::app::web_shell
