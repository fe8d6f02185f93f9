/*
 * Builds a throwaway authority and a server certificate signed by it, then writes three PEM files.
 * Keys and certificates live in owning pointers, so a failed step, which require() turns into an
 * exception, releases what was made before it. The authority has to be complete first, because the
 * server certificate takes its issuer name, key identifier and signature from it.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace vantorix::test_support {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileClose {
  void operator()(FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;
using File = std::unique_ptr<FILE, FileClose>;

void require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key new_key() {
  Key key(EVP_EC_gen("P-256"));
  require(key != nullptr, "key");
  return key;
}

// The context gives OpenSSL both certificates, since some values are computed: "hash" digests the
// subject's public key, and "keyid:always" copies the issuer's subject key identifier. The key
// must therefore be set before this is called.
void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  require(extension != nullptr, "extension");
  X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
}

Certificate new_certificate(EVP_PKEY* key, const char* common_name, long serial) {
  Certificate certificate(X509_new());
  require(certificate != nullptr, "certificate");
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
  // Valid from an hour ago, which tolerates a slightly slow clock, until seven days from now
  // (604800 seconds).
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  return certificate;
}

void write_pem(const std::filesystem::path& path, auto write) {
  File file(std::fopen(path.c_str(), "w"));
  require(file != nullptr, "file");
  require(write(file.get()) == 1, "PEM");
}

}  // namespace

TestCertificates make_test_certificates(const std::filesystem::path& folder) {
  Key ca_key = new_key();
  Certificate ca = new_certificate(ca_key.get(), "Vantorix test authority", 1);
  // Issuer and subject are the same name, which makes this a self-signed root.
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  add_extension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  add_extension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  add_extension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers the names and extensions. X509_sign returns
  // the signature's length, or 0 on failure.
  require(X509_sign(ca.get(), ca_key.get(), EVP_sha256()) > 0, "CA signature");

  Key server_key = new_key();
  Certificate server = new_certificate(server_key.get(), "127.0.0.1", 2);
  X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
  add_extension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  // The wildcard stands for one label: a.example.com matches, example.com and a.b.example.com do
  // not.
  add_extension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:*.example.com");
  add_extension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  add_extension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
  require(X509_sign(server.get(), ca_key.get(), EVP_sha256()) > 0, "server signature");

  TestCertificates files{folder / "ca.pem", folder / "server.pem", folder / "server-key.pem"};
  write_pem(files.ca_file, [&](FILE* file) { return PEM_write_X509(file, ca.get()); });
  write_pem(files.certificate_file, [&](FILE* file) { return PEM_write_X509(file, server.get()); });
  // With no cipher and no passphrase the key is written unencrypted, so a server can load it
  // without a prompt.
  write_pem(files.key_file, [&](FILE* file) {
    return PEM_write_PrivateKey(file, server_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return files;
}

}  // namespace vantorix::test_support
