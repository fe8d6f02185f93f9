#pragma once

#include <boost/beast/core/error.hpp>
#include <boost/beast/core/file.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace vantorix::app::web_shell {

// Sends an answer whose body is a part of an open file: the header, then the bytes in large
// reads, so that a file of hundreds of MB goes at the speed of the connection rather than of
// many small reads. Runs on the stream's strand; `done` gets the first error (none when all was
// sent). The caller keeps `stream` alive until then (its session owns it and is held by `done`).
void send_file_part(boost::beast::tcp_stream& stream,
                    boost::beast::http::response<boost::beast::http::empty_body> header, boost::beast::file file,
                    std::uint64_t offset, std::uint64_t length, std::function<void(boost::beast::error_code)> done);

}  // namespace vantorix::app::web_shell
