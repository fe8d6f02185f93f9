/*
 * Builds the endpoint's responses as plain values and turns a response's status and headers into
 * HTTP text. A JSON-RPC refusal is assembled as a JSON value first and then wrapped like other
 * JSON bodies. The body is not part of the produced head, so whoever sends a response must write
 * it after the head.
 */
#include "agents/http_response.h"

#include "common/http_reason.h"
#include "common/json/writer.h"

namespace vantorix::agents {

namespace json = common::json;

HttpResponse plain_response(std::uint16_t status) { return HttpResponse{status, std::string(kPlainText), {}, {}}; }

HttpResponse json_response(std::uint16_t status, const json::Value& value) {
  return HttpResponse{status, std::string(kJsonContent), {}, json::to_text(value, json::Style::Compact)};
}

json::Value jsonrpc_error_value(json::Value id, int code, std::string_view message) {
  json::Value error = json::Value::object();
  error.set("code", code);
  error.set("message", message);
  json::Value reply = json::Value::object();
  reply.set("error", std::move(error));
  reply.set("id", std::move(id));
  reply.set("jsonrpc", "2.0");
  return reply;
}

HttpResponse jsonrpc_error_reply(std::uint16_t status, int code, std::string_view message) {
  return json_response(status, jsonrpc_error_value(nullptr, code, message));
}

// Takes the response by value, so calls can be chained; adding the same name twice sends two
// header lines, as nothing is replaced.
HttpResponse with_header(HttpResponse response, std::string name, std::string value) {
  response.extra_headers.emplace_back(std::move(name), std::move(value));
  return response;
}

std::string_view reason_phrase(std::uint16_t status) {
  const std::string_view phrase = common::http_reason_phrase(status);
  return phrase.empty() ? "Error" : phrase;
}

std::string response_head(const HttpResponse& response) {
  // Content-Length is the body's byte count at this moment, so the body must not change before it
  // is sent.
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + std::string(reason_phrase(response.status)) +
                     "\r\nContent-Type: " + response.content_type +
                     "\r\nContent-Length: " + std::to_string(response.body.size()) +
                     "\r\nCache-Control: no-store\r\nConnection: close\r\n";
  for (const auto& [name, value] : response.extra_headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  return head;
}

}  // namespace vantorix::agents
