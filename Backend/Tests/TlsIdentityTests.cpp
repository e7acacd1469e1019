#include <Backend/TlsIdentity.h>

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using mirevan::backend::TlsIdentity;

namespace {

std::unique_ptr<X509, decltype(&X509_free)> readCertificate(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return {cert, X509_free};
}

// Verifies the server certificate against the CA alone, for one host name or IP address.
int verify(const TlsIdentity& identity, const char* host, bool isAddress) {
    auto ca = readCertificate(identity.caCertificatePem);
    auto server = readCertificate(identity.serverCertificatePem);
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca.get());
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store, server.get(), nullptr);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context);
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    if (isAddress) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host);
    } else {
        X509_VERIFY_PARAM_set1_host(param, host, 0);
    }
    const int result = X509_verify_cert(context) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context);
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);
    return result;
}

}  // namespace

TEST(TlsIdentityTests, ServerCertificateIsTrustedThroughTheCaForLoopbackNamesOnly) {
    const TlsIdentity identity = TlsIdentity::makeForLoopback();
    EXPECT_EQ(verify(identity, "localhost", false), X509_V_OK);
    EXPECT_EQ(verify(identity, "127.0.0.1", true), X509_V_OK);
    EXPECT_EQ(verify(identity, "example.org", false), X509_V_ERR_HOSTNAME_MISMATCH);
    EXPECT_EQ(verify(identity, "10.0.0.1", true), X509_V_ERR_IP_ADDRESS_MISMATCH);
}

TEST(TlsIdentityTests, EveryStartMakesAnotherAuthority) {
    const TlsIdentity first = TlsIdentity::makeForLoopback();
    const TlsIdentity second = TlsIdentity::makeForLoopback();
    EXPECT_NE(first.caCertificatePem, second.caCertificatePem);
    // A certificate from one run is not trusted through the other run's CA.
    TlsIdentity mixed = second;
    mixed.serverCertificatePem = first.serverCertificatePem;
    EXPECT_NE(verify(mixed, "localhost", false), X509_V_OK);
}

TEST(TlsIdentityTests, AKeptIdentityIsTheSameAfterARestartAndMadeAnewWhenDamaged) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tls-" + std::to_string(std::random_device{}())) / "tls";
    const TlsIdentity first = TlsIdentity::loadOrMakeForLoopback(folder);
    EXPECT_EQ(verify(first, "localhost", false), X509_V_OK);
    const auto keyMode = std::filesystem::status(folder / "server-key.pem").permissions();
    EXPECT_EQ(keyMode & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A restart: the CA an app trusts still vouches for the server.
    const TlsIdentity again = TlsIdentity::loadOrMakeForLoopback(folder);
    EXPECT_EQ(again.caCertificatePem, first.caCertificatePem);
    EXPECT_EQ(again.serverCertificatePem, first.serverCertificatePem);
    EXPECT_EQ(again.serverPrivateKeyPem, first.serverPrivateKeyPem);

    std::ofstream(folder / "server.pem", std::ios::trunc) << "not a certificate";
    const TlsIdentity remade = TlsIdentity::loadOrMakeForLoopback(folder);
    EXPECT_NE(remade.caCertificatePem, first.caCertificatePem);
    EXPECT_EQ(verify(remade, "localhost", false), X509_V_OK);
    EXPECT_EQ(TlsIdentity::loadOrMakeForLoopback(folder).caCertificatePem, remade.caCertificatePem);
    std::filesystem::remove_all(folder.parent_path());
}
