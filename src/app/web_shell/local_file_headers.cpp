/*
 * Decides from a path's extension whether a local file is answered with a media type of its own or
 * as bytes to save, and writes that decision into the response fields. The lookup works on the
 * path alone and opens no file; its result goes to the header setter, which puts the policy in
 * first.
 */
#include "app/web_shell/local_file_headers.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace vantorix::app::web_shell {
namespace {

namespace http = boost::beast::http;

constexpr std::string_view kBytes = "application/octet-stream";

// Only types that a web view plays or decodes as pixels; SVG is a document and stays out.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kInlineTypes = {{
    {".png", "image/png"},   {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
    {".webp", "image/webp"}, {".avif", "image/avif"},     {".bmp", "image/bmp"},   {".mp4", "video/mp4"},
    {".m4v", "video/mp4"},   {".mov", "video/quicktime"}, {".webm", "video/webm"}, {".mkv", "video/x-matroska"},
    {".m4a", "audio/mp4"},   {".mp3", "audio/mpeg"},      {".wav", "audio/wav"},   {".ogg", "audio/ogg"},
    {".opus", "audio/ogg"},  {".oga", "audio/ogg"},       {".aac", "audio/aac"},   {".flac", "audio/flac"},
}};

// Looks for the dot only after the last slash, so "/a.b/clip" has no extension and "/a.b/Clip.MP4"
// gives ".mp4".
std::string lower_extension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot));
  // std::tolower is undefined for negative values, which a plain char can hold for bytes above
  // 127.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

LocalFileType local_file_type(std::string_view path) {
  const std::string extension = lower_extension(path);
  for (const auto& [known, type] : kInlineTypes) {
    // The views returned point to string literals, so they outlive `extension`.
    if (extension == known) return {type, false};
  }
  return {kBytes, true};
}

void set_local_file_policy(http::fields& fields) {
  fields.set("X-Content-Type-Options", "nosniff");
  fields.set("Content-Security-Policy", kLocalFilePolicy);
}

void set_local_file_headers(http::fields& fields, const LocalFileType& type) {
  set_local_file_policy(fields);
  fields.set(http::field::content_type, type.content_type);
  if (type.is_attachment) fields.set(http::field::content_disposition, "attachment");
}

}  // namespace vantorix::app::web_shell
