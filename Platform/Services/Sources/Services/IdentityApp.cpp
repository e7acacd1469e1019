#include <Services/IdentityApp.h>
#include <Services/IdentityAuth.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/Error.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::services {

namespace {

std::map<std::string, std::shared_ptr<IdentityApp>>& identityApps() {
    static std::map<std::string, std::shared_ptr<IdentityApp>> apps;
    return apps;
}

std::string identityOptionText(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

IdentityApp::IdentityApp(std::string name, IdentityAppOptions options)
    : name_(std::move(name)), options_(std::move(options)) {}

IdentityApp::~IdentityApp() = default;

std::shared_ptr<IdentityApp> IdentityApp::configure(std::string name, IdentityAppOptions options) {
    auto app = std::make_shared<IdentityApp>(name, std::move(options));
    identityApps()[name] = app;
    return app;
}

std::map<std::string, IdentityAppOptions> IdentityApp::readOptions(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw Error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_object()) throw Error(file.string() + " is not a JSON object");
    std::map<std::string, IdentityAppOptions> apps;
    for (const auto& [name, entry] : parsed.items()) {
        if (!entry.is_object()) throw Error("the identity app \"" + name + "\" is not an object");
        const auto url = URL::parse(identityOptionText(entry, "service_url"));
        const std::string projectId = identityOptionText(entry, "project_id");
        if (projectId.empty()) throw Error("the identity app \"" + name + "\" has no project_id");
        if (!url || (url->scheme() != "https" && url->scheme() != "http"))
            throw Error("the identity app \"" + name + "\" has no http(s) service_url");
        IdentityAppOptions options{projectId, identityOptionText(entry, "api_key"), std::nullopt, *url};
        if (const auto clientId = identityOptionText(entry, "client_id"); !clientId.empty())
            options.clientId = clientId;
        apps.emplace(name, std::move(options));
    }
    return apps;
}

bool IdentityApp::configureFromEnvironment() {
    const char* file = std::getenv("MIREVAN_IDENTITY_OPTIONS");
    if (!file || !*file) {
        reportDiagnostic(DiagnosticLevel::warning, "MIREVAN_IDENTITY_OPTIONS is not set: no identity apps");
        return false;
    }
    try {
        for (auto& [name, options] : readOptions(file)) configure(name, std::move(options));
        return true;
    } catch (const std::exception& error) {
        reportDiagnostic(DiagnosticLevel::error, std::string("Identity options not read: ") + error.what());
        return false;
    }
}

std::shared_ptr<IdentityApp> IdentityApp::app(const std::string& name) {
    const auto found = identityApps().find(name);
    return found == identityApps().end() ? nullptr : found->second;
}

std::optional<URL> IdentityApp::providerServiceURL() {
    if (identityApps().empty()) return std::nullopt;
    return identityApps().begin()->second->options().serviceURL;
}

void IdentityApp::removeAll() {
    identityApps().clear();
}

IdentityAuth& IdentityApp::auth() {
    if (!auth_) auth_ = std::make_unique<IdentityAuth>(weak_from_this());
    return *auth_;
}

}  // namespace platform::services
