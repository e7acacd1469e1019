#pragma once

namespace mirevan {

// The place of the app a what's-new story's button leads to, without the story's identifiers: the
// part of the story's feature that decides whether the story may be shown.
enum class WhatsNewFeatureKind {
    prompts,
    storeItem,
    storeCategory,
    startMission,
    advancedAI,
    ar,
    arPhoto,
    chat,
    diary,
    mainScreen,
    memory,
    missions,
    profile,
    reroll,
    settings,
    storefront,
    voiceCalls,
    quests,
};

}  // namespace mirevan
