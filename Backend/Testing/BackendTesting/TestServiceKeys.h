#pragma once

#include <Backend/ChatBackend.h>
#include <Core/Bundle.h>

// The service keys of the test installation: what a test build's main bundle carries (the program
// refuses to start without them) and what the local backend checks of every "init" and request.
struct TestServiceKeys {
    static constexpr const char* requestHashPrefix = "5f0c2a9e7d41b3866e1a0c4f9b2d7e13";
    static constexpr const char* securityTokenPrefix =
        "9d4e1f7a2b6c0e8d3a5f9c1b7e2d4a6f0c8e3b5d7a9f1e2c4b6d8a0f3e5c7b9d";
    static constexpr const char* analyticsToken = "3c7e9a1f5b2d8e4c6a0f2e9d7b5c3a1e";

    // Puts the keys into the main bundle's information dictionary, as the test installation's
    // Info.json does for the program.
    static void install() {
        auto& bundle = platform::Bundle::main();
        bundle.setInfoValue("MirevanRequestHashPrefix", requestHashPrefix);
        bundle.setInfoValue("MirevanSecurityTokenPrefix", securityTokenPrefix);
        bundle.setInfoValue("MirevanAnalyticsToken", analyticsToken);
    }

    // A backend that checks the security token of "init" and the request hash of REST requests
    // against these keys, and hashes passwords at the least cost.
    static mirevan::backend::ChatBackendOptions backendOptions() {
        mirevan::backend::ChatBackendOptions options;
        options.securityTokenPrefix = securityTokenPrefix;
        options.requestHashConstant = requestHashPrefix;
        options.passwordCost = mirevan::backend::PasswordCost::minimum();
        return options;
    }
};
