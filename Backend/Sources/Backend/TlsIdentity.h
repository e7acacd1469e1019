#pragma once

#include <filesystem>
#include <string>

namespace mirevan::backend {

// A throw-away certificate authority and a server certificate it signed for "localhost" and
// 127.0.0.1, made fresh at every start. Clients trust the server by trusting the CA file.
struct TlsIdentity {
    std::string caCertificatePem;
    std::string serverCertificatePem;
    std::string serverPrivateKeyPem;

    static TlsIdentity makeForLoopback();

    // Writes the CA certificate (PEM) to `path`, creating its folder; throws std::runtime_error.
    void writeCertificateAuthority(const std::filesystem::path& path) const;
};

}  // namespace mirevan::backend
