#pragma once

#include <string>

struct sockaddr;

namespace vantorix::platform::linux {

// Whether a socket address is one of the public internet: not unspecified, loopback, private,
// shared (carrier-grade NAT), link-local, benchmarking, multicast or reserved, IPv4 addresses
// written in IPv6 judged as IPv4. Thread-safe: pure.
bool is_public_address(const sockaddr& address);

// The address as text ("127.0.0.1", "::1"); empty for a family other than IPv4 and IPv6.
std::string address_text(const sockaddr& address);

}  // namespace vantorix::platform::linux
