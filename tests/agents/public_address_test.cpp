/*
 * Pins which address texts is_public_address accepts, with many cases lying just inside or just
 * outside a reserved range.
 */
#include "agents/public_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::agents {
namespace {

// IPv6 forms that carry an IPv4 address are judged by it: 64:ff9b::a9fe:a9fe holds
// 169.254.169.254. Text that is no address, a host name included, is not public.
TEST(PublicAddress, LeavesOutEveryAddressThatLeadsInward) {
  const std::vector<std::string> inward = {
      "127.0.0.1",
      "127.255.255.254",
      "0.0.0.0",
      "0.1.2.3",
      "10.0.0.1",
      "172.16.0.1",
      "172.31.255.255",
      "192.168.1.1",
      "169.254.169.254",
      "100.64.0.1",
      "100.127.255.255",
      "224.0.0.251",
      "239.255.255.250",
      "240.0.0.1",
      "255.255.255.255",
      "::",
      "::1",
      "fe80::1",
      "fec0::1",
      "fc00::1",
      "fd12:3456::1",
      "ff02::fb",
      "::ffff:127.0.0.1",
      "::ffff:10.0.0.1",
      "::127.0.0.1",
      "64:ff9b::a9fe:a9fe",
      "not an address",
      "",
      "localhost",
  };
  for (const std::string& address : inward) EXPECT_FALSE(is_public_address(address)) << address;
  const std::vector<std::string> outward = {
      "1.1.1.1",         "8.8.8.8",         "9.255.255.255",  "11.0.0.1",         "100.63.255.255",
      "100.128.0.1",     "172.15.255.255",  "172.32.0.1",     "192.167.255.255",  "192.169.0.1",
      "223.255.255.255", "2606:4700::1111", "::ffff:8.8.8.8", "64:ff9b::808:808",
  };
  for (const std::string& address : outward) EXPECT_TRUE(is_public_address(address)) << address;
}

}  // namespace
}  // namespace vantorix::agents
