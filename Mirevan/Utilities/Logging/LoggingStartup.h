#pragma once

namespace mirevan {

class DevConfiguration;

// Installs the app's log handlers (the framework handler configured from the developer settings,
// then the crash-reporting handler) and makes the logger the sink of the platform layers'
// diagnostics. Called once by the app's start-up, before its services begin to log.
void startLogging(const DevConfiguration& devConfig);

}  // namespace mirevan
