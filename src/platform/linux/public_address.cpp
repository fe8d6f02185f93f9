/*
 * Judges whether a socket address belongs to the public internet and writes addresses as text.
 * is_public_address() picks the test by address family: IPv4 goes through a table of excluded
 * blocks, IPv6 through prefix checks, with IPv4-mapped addresses sent back to the IPv4 table.
 * Whatever no rule excludes counts as public.
 */
#include "platform/linux/public_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace vantorix::platform::linux {
namespace {

// An address range: `base` in host byte order with its host bits zero, `prefix` the number of
// leading bits that must match.
struct Block {
  std::uint32_t base;
  int prefix;
};

// IPv4 blocks that are not the public internet (RFC 6890 and its successors).
constexpr std::array<Block, 14> kNotPublic4{{
    {0x00000000, 8},   // this network
    {0x0A000000, 8},   // private
    {0x64400000, 10},  // shared address space
    {0x7F000000, 8},   // loopback
    {0xA9FE0000, 16},  // link-local
    {0xAC100000, 12},  // private
    {0xC0000000, 24},  // protocol assignments
    {0xC0000200, 24},  // documentation
    {0xC0A80000, 16},  // private
    {0xC6120000, 15},  // benchmarking
    {0xC6336400, 24},  // documentation
    {0xCB007100, 24},  // documentation
    {0xE0000000, 4},   // multicast
    {0xF0000000, 4},   // reserved and broadcast
}};

bool is_public4(std::uint32_t address) {
  for (const auto& block : kNotPublic4) {
    const std::uint32_t mask = block.prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - block.prefix);
    if ((address & mask) == block.base) return false;
  }
  return true;
}

bool is_public6(const in6_addr& address) {
  const auto* bytes = address.s6_addr;
  constexpr std::array<std::uint8_t, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(bytes, kMappedPrefix.data(), kMappedPrefix.size()) == 0) {
    return is_public4(std::uint32_t{bytes[12]} << 24 | std::uint32_t{bytes[13]} << 16 | std::uint32_t{bytes[14]} << 8 |
                      bytes[15]);
  }
  // Together these three cover the addresses whose first 96 bits are zero.
  if (IN6_IS_ADDR_UNSPECIFIED(&address) || IN6_IS_ADDR_LOOPBACK(&address) || IN6_IS_ADDR_V4COMPAT(&address))
    return false;
  // The mask ignores the lowest bit, so both 0xFC and 0xFD match.
  if ((bytes[0] & 0xFE) == 0xFC) return false;                                                     // unique local
  // Only the top two bits of the second byte count: fe80 through febf match.
  if (bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80) return false;                                 // link-local
  if (bytes[0] == 0xFF) return false;                                                              // multicast
  if (bytes[0] == 0x20 && bytes[1] == 0x01 && bytes[2] == 0x0D && bytes[3] == 0xB8) return false;  // documentation
  return true;
}

}  // namespace

bool is_public_address(const sockaddr& address) {
  if (address.sa_family == AF_INET) {
    sockaddr_in v4{};
    // Copying to a local of the right type avoids alignment and aliasing trouble. The reference
    // must be the head of a complete address of its family, since more than a plain sockaddr may
    // be read.
    std::memcpy(&v4, &address, sizeof v4);
    // The socket address is in network byte order, the table in host order.
    return is_public4(ntohl(v4.sin_addr.s_addr));
  }
  if (address.sa_family == AF_INET6) {
    sockaddr_in6 v6{};
    std::memcpy(&v6, &address, sizeof v6);
    return is_public6(v6.sin6_addr);
  }
  return false;
}

std::string address_text(const sockaddr& address) {
  std::array<char, INET6_ADDRSTRLEN> text{};
  if (address.sa_family == AF_INET) {
    sockaddr_in v4{};
    std::memcpy(&v4, &address, sizeof v4);
    return inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size()) == nullptr ? std::string()
                                                                                 : std::string(text.data());
  }
  if (address.sa_family == AF_INET6) {
    sockaddr_in6 v6{};
    std::memcpy(&v6, &address, sizeof v6);
    return inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size()) == nullptr ? std::string()
                                                                                   : std::string(text.data());
  }
  return {};
}

}  // namespace vantorix::platform::linux
