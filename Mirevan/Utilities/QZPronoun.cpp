#include <Mirevan/Utilities/QZPronoun.h>

#include <Logger/Logger.h>

#include <string>

namespace mirevan {

std::string_view technicalString(QZPronoun pronoun) {
    switch (pronoun) {
        case QZPronoun::unknown:
            return "unknown";
        case QZPronoun::she:
            return "she";
        case QZPronoun::he:
            return "he";
        case QZPronoun::they:
            return "they";
    }
    const int value = static_cast<int>(pronoun);
    LogError([value] { return "Unexpected pronoun value " + std::to_string(value) + ", sent as unknown"; });
    return "unknown";
}

}  // namespace mirevan
