#pragma once

#include <Core/ErrorObject.h>
#include <Core/URL.h>
#include <Reactive/SignalProducer.h>

#include <memory>
#include <string>

namespace mirevan {
class QZEntityStorageService;
class QZHTTPClient;
}  // namespace mirevan

namespace mirevan::Chat {

// The link preview of a link in a message's text: from the entity store when stored, otherwise
// asked of the server, stored under the asked link and attached to the message. Only http and
// https links get a preview. Main thread only.
class MessageMediaPreviewService {
public:
    MessageMediaPreviewService(std::shared_ptr<QZHTTPClient> httpClient,
                               std::shared_ptr<QZEntityStorageService> storageService);

    // Sends the stored preview's key (the link's absolute string) and completes; completes without a
    // value when the server has no usable preview or the link is not http(s); fails with the
    // request's or the write's error.
    platform::SignalProducer<std::string, platform::ErrorObject> loadPreview(const platform::URL& url) const;
    // Links the stored preview `key` to the message `clientID` (either missing: nothing changes),
    // then sends the link's absolute string on the main thread.
    platform::SignalProducer<std::string, platform::ErrorObject> attachPreview(
        const std::string& key, const std::string& clientID, const platform::URL& url) const;

    static bool mayPreview(const platform::URL& url);

private:
    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<QZEntityStorageService> storageService_;
};

}  // namespace mirevan::Chat
