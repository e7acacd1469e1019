#include "KeyValueStorage/DistributionEnvironment.h"

#include <Core/Bundle.h>

#include <filesystem>

namespace mirevan {

DistributionEnvironment currentDistributionEnvironment() {
    static const DistributionEnvironment environment = [] {
        std::error_code error;
        const auto receipt = platform::Bundle::main().resourcePath() / "StoreKit" / "sandboxReceipt";
        return std::filesystem::is_regular_file(receipt, error) ? DistributionEnvironment::sandbox
                                                                : DistributionEnvironment::store;
    }();
    return environment;
}

}  // namespace mirevan
