#include "Mirevan/Services/Sync/Uploading/QZUploadAttempt.h"

#include <Mirevan/Networking/QZHTTPSessionManager.h>

#include <Reactive/Disposable.h>
#include <Runtime/DispatchQueue.h>

#include <nlohmann/json.hpp>

#include <memory>

namespace mirevan {

bool QZUploadAttempt::shouldRetryForError(const std::optional<platform::ErrorObject>& error) {
    if (!error) return false;
    const auto status = error->userInfoValue(kQZErrorFailingResponseStatusCodeKey);
    return status == "500" || status == "504";
}

void QZUploadAttempt::run(std::function<LinkSignal()> makeRequest, platform::SchedulerPtr scheduler,
                          std::function<void(QZUploadOutcome)> done) {
    platform::DispatchQueue::main()->async([makeRequest = std::move(makeRequest), scheduler,
                                            done = std::move(done)] {
        auto outcome = std::make_shared<QZUploadOutcome>();
        // The run lasts while its disposable is held: until the request has ended.
        auto run = std::make_shared<platform::DisposablePtr>();
        auto ended = std::make_shared<bool>(false);
        *run = makeRequest().start([outcome, scheduler, done, run, ended](
                                       platform::Event<platform::JSONValue, platform::ErrorObject> event) {
            using Kind = platform::Event<platform::JSONValue, platform::ErrorObject>::Kind;
            switch (event.kind()) {
                case Kind::value:
                    if (event.get().is_string()) outcome->link = event.get().get<std::string>();
                    return;
                case Kind::failed:
                    outcome->error = event.error();
                    break;
                case Kind::completed:
                    break;
                case Kind::interrupted:
                    outcome->error = platform::ErrorObject::urlError(platform::URLError::cancelled);
                    break;
            }
            if (!outcome->error && !outcome->succeeded())
                outcome->error =
                    platform::ErrorObject::urlError(platform::URLError::cannotParseResponse,
                                                    {{std::string(platform::kLocalizedDescriptionKey),
                                                      "The upload was answered without a link."}});
            scheduler->schedule([done, outcome] { done(*outcome); });
            *ended = true;
            // Let go of the run once this delivery is over.
            platform::DispatchQueue::main()->async([run] { run->reset(); });
        });
        if (*ended) run->reset();
    });
}

void QZUploadAttempt::after(double seconds, platform::SchedulerPtr scheduler, std::function<void()> work) {
    platform::DispatchQueue::main()->asyncAfter(
        seconds, [scheduler, work = std::move(work)] { scheduler->schedule(work); });
}

}  // namespace mirevan
