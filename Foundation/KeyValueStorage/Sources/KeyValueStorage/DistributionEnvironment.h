#pragma once

namespace mirevan {

// Where this build was distributed from: a test build (sandbox) or the store.
enum class DistributionEnvironment { sandbox, store };

// Decided once per process: sandbox when the main bundle's store receipt is the file
// "StoreKit/sandboxReceipt" of its resources, else the store.
DistributionEnvironment currentDistributionEnvironment();

}  // namespace mirevan
