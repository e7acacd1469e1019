#include "Backend/TlsIdentity.h"

#include "Backend/DurableFile.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mirevan::backend {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("TLS identity: ") + what);
}

Key makeKey() {
    Key key(EVP_EC_gen("P-256"));
    if (!key) fail("cannot make a key");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) fail("bad certificate extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

Cert makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                     const std::vector<std::string>& names = {}) {
    Cert cert(X509_new());
    if (!cert) fail("out of memory");
    X509_set_version(cert.get(), 2);

    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) fail("no randomness");
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);

    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
    // A year: the program keeps its identity across restarts (see loadOrMakeForLoopback).
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Mirevan local backend"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        std::string alternatives = "DNS:localhost,IP:127.0.0.1,IP:::1";
        for (const auto& name : names) alternatives += ",DNS:" + name;
        addExtension(cert.get(), signer, NID_subject_alt_name, alternatives.c_str());
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    if (X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) == 0) fail("cannot sign");
    return cert;
}

template <typename Write>
std::string pem(Write write) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1) fail("cannot write PEM");
    char* bytes = nullptr;
    long length = BIO_get_mem_data(bio.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
}

constexpr const char* kCaCertificate = "ca.pem";
constexpr const char* kCaKey = "ca-key.pem";
constexpr const char* kServerCertificate = "server.pem";
constexpr const char* kServerKey = "server-key.pem";

bool readFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && !text.empty();
}

// Written whole or not at all: a restart never finds half a key.
void writeFile(const std::filesystem::path& path, const std::string& text, bool secret) {
    writeDurably(path, text, secret);
}

bool usableForAnotherDay(const std::string& certificatePem) {
    std::unique_ptr<BIO, BioFree> bio(
        BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size())));
    Cert cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!cert) return false;
    // Against the wall clock, as the peers that verify it will.
    ASN1_TIME* tomorrow = X509_time_adj_ex(nullptr, 1, 0, nullptr);
    if (!tomorrow) return false;
    const bool usable = ASN1_TIME_compare(X509_get0_notAfter(cert.get()), tomorrow) > 0;
    ASN1_TIME_free(tomorrow);
    return usable;
}

// Whether the certificate is valid for every one of `names`.
bool covers(const std::string& certificatePem, const std::vector<std::string>& names) {
    std::unique_ptr<BIO, BioFree> bio(
        BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size())));
    Cert cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!cert) return false;
    return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return X509_check_host(cert.get(), name.data(), name.size(), 0, nullptr) == 1;
    });
}

bool readsAsKey(const std::string& keyPem) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size())));
    return bio && Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)) != nullptr;
}

}  // namespace

bool TlsIdentity::isHostName(const std::string& name) {
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.' || name.front() == '-')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.';
    });
}

TlsIdentity TlsIdentity::makeForLoopback(const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (!isHostName(name)) throw std::invalid_argument("TLS identity: not a host name: " + name);
    Key caKey = makeKey();
    Cert ca = makeCertificate(caKey.get(), "Mirevan local backend CA", nullptr, nullptr);
    Key serverKey = makeKey();
    Cert server = makeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), names);

    TlsIdentity identity;
    identity.caCertificatePem = pem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
    identity.caPrivateKeyPem = pem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, caKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    identity.serverCertificatePem = pem([&](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
    identity.serverPrivateKeyPem = pem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return identity;
}

TlsIdentity TlsIdentity::loadOrMakeForLoopback(const std::filesystem::path& folder,
                                               const std::vector<std::string>& names) {
    const auto at = [&](const char* name) { return folder / name; };
    TlsIdentity identity;
    const bool loaded = readFile(at(kCaCertificate), identity.caCertificatePem) &&
                        readFile(at(kCaKey), identity.caPrivateKeyPem) &&
                        readFile(at(kServerCertificate), identity.serverCertificatePem) &&
                        readFile(at(kServerKey), identity.serverPrivateKeyPem) &&
                        usableForAnotherDay(identity.serverCertificatePem) &&
                        covers(identity.serverCertificatePem, names) &&
                        readsAsKey(identity.serverPrivateKeyPem);
    if (loaded) return identity;

    identity = makeForLoopback(names);
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    writeFile(at(kCaKey), identity.caPrivateKeyPem, true);
    writeFile(at(kServerKey), identity.serverPrivateKeyPem, true);
    writeFile(at(kServerCertificate), identity.serverCertificatePem, false);
    // Last: a folder with the CA certificate holds the whole identity.
    writeFile(at(kCaCertificate), identity.caCertificatePem, false);
    return identity;
}

void TlsIdentity::writeCertificateAuthority(const std::filesystem::path& path) const {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    writeFile(path, caCertificatePem, false);
}

}  // namespace mirevan::backend
