#pragma once

#include <filesystem>
#include <string>

namespace mirevan::backend {

// A certificate authority and a server certificate it signed for "localhost" and 127.0.0.1.
// Clients trust the server by trusting the CA file. Made fresh for a test server; kept in a state
// folder by the program, so an app that trusts it reconnects after the backend restarts.
struct TlsIdentity {
    std::string caCertificatePem;
    std::string caPrivateKeyPem;
    std::string serverCertificatePem;
    std::string serverPrivateKeyPem;

    static TlsIdentity makeForLoopback();
    // The identity kept in `folder`; a new one, written there (keys readable by the owner only),
    // when the folder holds none, or one that cannot be read or whose server certificate has
    // expired or expires within a day. Throws std::runtime_error when it cannot be written.
    static TlsIdentity loadOrMakeForLoopback(const std::filesystem::path& folder);

    // Writes the CA certificate (PEM) to `path`, creating its folder; throws std::runtime_error.
    void writeCertificateAuthority(const std::filesystem::path& path) const;
};

}  // namespace mirevan::backend
