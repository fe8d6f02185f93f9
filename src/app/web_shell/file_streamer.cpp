#include "app/web_shell/file_streamer.h"

#include <boost/asio/write.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <chrono>
#include <vector>

namespace vantorix::app::web_shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// Large enough that a read and a write per chunk cost nothing next to the copy itself, small
// enough that many files sent at once hold little.
constexpr std::size_t kChunkBytes = 512 * 1024;
// A peer that takes no bytes for this long is dropped.
constexpr auto kChunkTimeout = std::chrono::seconds(30);

struct FileSend : std::enable_shared_from_this<FileSend> {
  FileSend(beast::tcp_stream& s, http::response<http::empty_body> h, beast::file f, std::uint64_t length,
           std::function<void(beast::error_code)> d)
      : stream(s),
        header(std::move(h)),
        serializer(header),
        file(std::move(f)),
        remaining(length),
        done(std::move(d)) {}

  void start() {
    stream.expires_after(kChunkTimeout);
    http::async_write_header(stream, serializer, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->done(error);
      self->send_next();
    });
  }

  void send_next() {
    if (remaining == 0) return done({});
    if (chunk.empty()) chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, remaining)));
    beast::error_code error;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), remaining));
    const std::size_t read = file.read(chunk.data(), wanted, error);
    // A file that shrank while it was sent cannot fill the announced length: the peer must not
    // take what it got for the whole file.
    if (!error && read == 0) error = http::error::partial_message;
    if (error) return done(error);
    remaining -= read;
    stream.expires_after(kChunkTimeout);
    asio::async_write(stream, asio::buffer(chunk.data(), read),
                      [self = shared_from_this()](beast::error_code e, std::size_t) {
                        if (e) return self->done(e);
                        self->send_next();
                      });
  }

  beast::tcp_stream& stream;  // the session's, which `done` keeps alive
  http::response<http::empty_body> header;
  http::response_serializer<http::empty_body> serializer;
  beast::file file;
  std::uint64_t remaining;
  std::vector<char> chunk;
  std::function<void(beast::error_code)> done;
};

}  // namespace

void send_file_part(beast::tcp_stream& stream, http::response<http::empty_body> header, beast::file file,
                    std::uint64_t offset, std::uint64_t length, std::function<void(beast::error_code)> done) {
  beast::error_code error;
  if (offset > 0) file.seek(offset, error);
  if (error) return done(error);
  header.content_length(length);
  std::make_shared<FileSend>(stream, std::move(header), std::move(file), length, std::move(done))->start();
}

}  // namespace vantorix::app::web_shell
