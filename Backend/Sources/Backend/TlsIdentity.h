#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mirevan::backend {

// A certificate authority and a server certificate it signed for "localhost", 127.0.0.1 and ::1,
// and for further names asked for.
// Clients trust the server by trusting the CA file. Made fresh for a test server; kept in a state
// folder by the program, so an app that trusts it reconnects after the backend restarts.
struct TlsIdentity {
    std::string caCertificatePem;
    std::string caPrivateKeyPem;
    std::string serverCertificatePem;
    std::string serverPrivateKeyPem;

    // `names`: further DNS names the server certificate carries ("mirevan.localhost"); a name that
    // is not a host name throws std::invalid_argument.
    static TlsIdentity makeForLoopback(const std::vector<std::string>& names = {});
    // The identity kept in `folder`; a new one, written there (keys readable by the owner only),
    // when the folder holds none, or one that cannot be read or whose server certificate has
    // expired or expires within a day, or that does not carry every one of `names`. Throws
    // std::runtime_error when it cannot be written.
    static TlsIdentity loadOrMakeForLoopback(const std::filesystem::path& folder,
                                             const std::vector<std::string>& names = {});
    // Letters, digits, hyphens and dots, as a certificate's DNS name takes them.
    static bool isHostName(const std::string& name);

    // Writes the CA certificate (PEM) to `path`, creating its folder; throws std::runtime_error.
    void writeCertificateAuthority(const std::filesystem::path& path) const;
};

}  // namespace mirevan::backend
