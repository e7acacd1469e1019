#pragma once

#include <Mirevan/Networking/QZHTTPSessionManager.h>

#include <Core/JSONDecoder.h>
#include <Core/JSONValue.h>

#include <nlohmann/json.hpp>

namespace mirevan {

// The JSON of a REST answer; null for an answer without a body or with a body that is not JSON.
inline platform::SignalProducer<platform::JSONValue, platform::ErrorObject> responseJSON(
    QZHTTPSignal answer) {
    return answer.map([](const QZHTTPResult& result) {
        if (result)
            if (const auto* document = std::get_if<std::shared_ptr<const platform::JSONDocument>>(&*result);
                document && *document)
                return (*document)->root();
        return platform::JSONValue();
    });
}

}  // namespace mirevan
