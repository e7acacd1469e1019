#pragma once

#include <Core/JSONValue.h>

namespace mirevan {

class QZBotEntity;

// The bot's JSON as its profile is sent to the server: only the name, picture, gender, voice, avatar
// and room items that are set.
struct QZBotProfileJSONAdapter {
    static platform::JSONValue JSONDictionaryFromModel(const QZBotEntity& bot);
};

}  // namespace mirevan
