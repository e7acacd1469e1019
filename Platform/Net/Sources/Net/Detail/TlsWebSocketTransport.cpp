#include "Net/Detail/BasicWebSocketTransport.h"
#include "Net/Detail/TrustStore.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace platform::net::detail {

namespace {

namespace ssl = boost::asio::ssl;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

// Made before the stream that refers to it, and outlives it.
struct TlsClientContext {
    ssl::context tls{ssl::context::tls_client};
};

bool isAddress(const std::string& host) {
    boost::beast::error_code error;
    boost::asio::ip::make_address(host, error);
    return !error;
}

class TlsWebSocketTransport final : private TlsClientContext, public BasicWebSocketTransport<TlsStream> {
public:
    TlsWebSocketTransport(boost::asio::io_context& io, const std::string& host)
        : BasicWebSocketTransport(io, prepared(tls)) {
        SSL* handle = ws_.next_layer().native_handle();
        SSL_set_verify(handle, SSL_VERIFY_PEER, nullptr);
        X509_VERIFY_PARAM* verify = SSL_get0_param(handle);
        if (isAddress(host)) {
            X509_VERIFY_PARAM_set1_ip_asc(verify, host.c_str());
        } else {
            SSL_set_tlsext_host_name(handle, host.c_str());
            X509_VERIFY_PARAM_set1_host(verify, host.c_str(), 0);
        }
    }

    void secure(Completion done) override {
        ws_.next_layer().async_handshake(ssl::stream_base::client, std::move(done));
    }

private:
    static ssl::context& prepared(ssl::context& context) {
        context.set_default_verify_paths();
        addExtraCertificates(context.native_handle());
        return context;
    }
};

}  // namespace

std::unique_ptr<WebSocketTransport> makeTlsTransport(boost::asio::io_context& io, const std::string& host) {
    return std::make_unique<TlsWebSocketTransport>(io, host);
}

}  // namespace platform::net::detail
