#include <Networking/HttpHeaderKey.h>
#include <Networking/HttpMethod.h>

namespace mirevan {

namespace {
const HttpMethod& constant(const char* raw) {
    // Leaked on purpose: shared constants outlive every static destructor.
    return *new HttpMethod(raw);
}
const HttpHeaderKey& key(const char* raw) {
    return *new HttpHeaderKey(raw);
}
}  // namespace

const HttpMethod& HttpMethod::get() {
    static const auto& v = constant("GET");
    return v;
}
const HttpMethod& HttpMethod::post() {
    static const auto& v = constant("POST");
    return v;
}
const HttpMethod& HttpMethod::put() {
    static const auto& v = constant("PUT");
    return v;
}
const HttpMethod& HttpMethod::del() {
    static const auto& v = constant("DELETE");
    return v;
}
const HttpMethod& HttpMethod::patch() {
    static const auto& v = constant("PATCH");
    return v;
}

const HttpHeaderKey& HttpHeaderKey::contentType() {
    static const auto& v = key("Content-Type");
    return v;
}
const HttpHeaderKey& HttpHeaderKey::accept() {
    static const auto& v = key("Accept");
    return v;
}
const HttpHeaderKey& HttpHeaderKey::authorization() {
    static const auto& v = key("Authorization");
    return v;
}
const HttpHeaderKey& HttpHeaderKey::userAgent() {
    static const auto& v = key("User-Agent");
    return v;
}

}  // namespace mirevan
