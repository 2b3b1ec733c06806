#include "TestCa.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace peers {

namespace {

EVP_PKEY* NewKey() { return EVP_EC_gen("P-256"); }

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext != nullptr) {
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
}

X509* NewCert(EVP_PKEY* key, const char* commonName, long serial) {
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                             0);
  return cert;
}

}  // namespace

TestCa::TestCa() {
  m_caKey = NewKey();
  m_serverKey = NewKey();
  if (m_caKey == nullptr || m_serverKey == nullptr) return;

  m_caCert = NewCert(m_caKey, "Loopback Test CA", 1);
  X509_set_issuer_name(m_caCert, X509_get_subject_name(m_caCert));
  AddExtension(m_caCert, m_caCert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(m_caCert, m_caCert, NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(m_caCert, m_caCert, NID_subject_key_identifier, "hash");
  if (X509_sign(m_caCert, m_caKey, EVP_sha256()) == 0) return;

  X509* cert = NewCert(m_serverKey, "127.0.0.1", 2);
  X509_set_issuer_name(cert, X509_get_subject_name(m_caCert));
  AddExtension(cert, m_caCert, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert, m_caCert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  AddExtension(cert, m_caCert, NID_ext_key_usage, "serverAuth");
  AddExtension(cert, m_caCert, NID_authority_key_identifier, "keyid");
  if (X509_sign(cert, m_caKey, EVP_sha256()) == 0) {
    X509_free(cert);
    return;
  }
  m_serverCert = cert;
}

TestCa::~TestCa() {
  X509_free(m_serverCert);
  X509_free(m_caCert);
  EVP_PKEY_free(m_serverKey);
  EVP_PKEY_free(m_caKey);
}

std::string TestCa::CaPem() const {
  if (m_caCert == nullptr) return {};
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, m_caCert);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(n));
  BIO_free(bio);
  return pem;
}

bool TestCa::WriteCaPem(const std::string& path) const {
  const std::string pem = CaPem();
  if (pem.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(pem.data(), 1, pem.size(), f) == pem.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace peers
