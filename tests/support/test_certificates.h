#pragma once

#include <filesystem>

namespace vantorix::test_support {

// A certificate authority of the test's own and a server certificate it signed for 127.0.0.1
// and the names under example.com (which a test pins to 127.0.0.1), written as PEM files into `folder`: trust ca_file (SSL_CERT_FILE) and serve with the other two.
struct TestCertificates {
  std::filesystem::path ca_file;
  std::filesystem::path certificate_file;
  std::filesystem::path key_file;
};

TestCertificates make_test_certificates(const std::filesystem::path& folder);

}  // namespace vantorix::test_support
