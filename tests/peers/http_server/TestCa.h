// A certificate authority made in memory for one test run, and a server certificate it signed for
// 127.0.0.1 and localhost.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace peers {

class TestCa {
 public:
  TestCa();
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  bool ok() const { return m_serverCert != nullptr; }
  X509* ServerCert() const { return m_serverCert; }
  EVP_PKEY* ServerKey() const { return m_serverKey; }
  // The CA certificate as PEM, for a client's trust file.
  std::string CaPem() const;
  // Writes CaPem() to `path`; false when the file cannot be written.
  bool WriteCaPem(const std::string& path) const;

 private:
  EVP_PKEY* m_caKey = nullptr;
  X509* m_caCert = nullptr;
  EVP_PKEY* m_serverKey = nullptr;
  X509* m_serverCert = nullptr;
};

}  // namespace peers
