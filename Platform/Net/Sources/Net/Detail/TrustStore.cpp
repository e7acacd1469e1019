#include "Net/Detail/TrustStore.h"

#include <Runtime/Diagnostics.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::net::detail {
namespace {

using Certificates = std::vector<std::shared_ptr<X509>>;

Certificates load(const std::string& path) {
    Certificates certificates;
    BIO* bio = BIO_new_file(path.c_str(), "r");
    if (!bio) {
        ERR_clear_error();
        reportDiagnostic(DiagnosticLevel::warning, "MIREVAN_EXTRA_CA: cannot read " + path);
        return certificates;
    }
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        certificates.emplace_back(certificate, X509_free);
    }
    ERR_clear_error();  // the end of the file reads as an error
    BIO_free(bio);
    return certificates;
}

std::mutex& loadedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Files are read once per path; each test run's backend writes a file of its own.
Certificates extraCertificates(const std::string& path) {
    static std::map<std::string, Certificates> loaded;
    std::lock_guard lock(loadedMutex());
    auto found = loaded.find(path);
    if (found == loaded.end()) found = loaded.emplace(path, load(path)).first;
    return found->second;
}

}  // namespace

void useSharedTrustStore(ssl_ctx_st* context) {
    const char* variable = std::getenv(kExtraCAVariable);
    const std::string path = variable ? variable : "";
    static std::mutex mutex;
    static std::string storePath;
    static std::shared_ptr<X509_STORE> store;
    std::shared_ptr<X509_STORE> current;
    {
        std::lock_guard lock(mutex);
        if (!store || storePath != path) {
            store.reset(X509_STORE_new(), X509_STORE_free);
            X509_STORE_set_default_paths(store.get());
            if (!path.empty()) {
                for (const auto& certificate : extraCertificates(path))
                    X509_STORE_add_cert(store.get(), certificate.get());
            }
            ERR_clear_error();
            storePath = path;
        }
        current = store;
    }
    SSL_CTX_set1_cert_store(context, current.get());
}

void addExtraCertificates(ssl_ctx_st* context) {
    const char* path = std::getenv(kExtraCAVariable);
    if (!path || !*path) return;

    const Certificates certificates = extraCertificates(path);
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    for (const auto& certificate : certificates) {
        X509_STORE_add_cert(store, certificate.get());  // fails harmlessly for a certificate already there
    }
    ERR_clear_error();
}

}  // namespace platform::net::detail
