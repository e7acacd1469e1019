#pragma once

#include <Core/Bundle.h>
#include <Core/URL.h>
#include <Media/QueuePlayer.h>
#include <UI/AnyView.h>
#include <UI/Kit/UIControls.h>
#include <UI/State.h>

#include <functional>
#include <optional>
#include <string_view>

namespace mirevan {

// A short local video in the declarative UI (an intro, a tutorial, a reward): it plays only while the
// view is on screen and the application is active, pauses otherwise and resumes when both hold
// again. The still image shows where no picture is drawn. The still, the progress callback and the
// end action are taken when the view is first made; later changes of them are not passed on.
struct VideoPlayerView {
    enum class PlayerState { playing, paused, stopped };

    struct PlayerItem {
        platform::URL fileURL;
        std::optional<platform::ui::UIImage> staticImage;

        // Both files by name and extension ("intro.mp4") in `bundle`; a missing file is a programming
        // error that stops the program ("Video intro.mp4 not found"). An unreadable still is none.
        static PlayerItem named(std::string_view videoFileName, std::string_view staticImageFileName,
                                const platform::Bundle& bundle);
    };

    PlayerState state = PlayerState::playing;
    PlayerItem item;
    bool isLoop = false;
    platform::media::ActionAtItemEnd actionAtItemEnd = platform::media::ActionAtItemEnd::advance;
    std::function<void(double)> progressObserver;
    platform::ui::State<bool> isActive{false};

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
