#include <Mirevan/GeneralEntities/MainScene/MainSceneOverlay.h>

namespace mirevan {

std::string MainSceneOverlay::description() const {
    switch (id) {
        case ID::ar:
            return "ar";
        case ID::diary:
            return "diary";
        case ID::missions:
            return "missions";
        case ID::quests:
            return "quests";
        case ID::settings:
            return "settings";
        case ID::store:
            return "store";
        case ID::wallet:
            return "wallet";
        case ID::popup:
            return "popup(" + popupId + ")";
    }
    return "";
}

}  // namespace mirevan
