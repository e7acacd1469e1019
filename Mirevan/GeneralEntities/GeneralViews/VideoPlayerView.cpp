#include <Mirevan/GeneralEntities/GeneralViews/VideoPlayerView.h>

#include <Mirevan/GeneralEntities/GeneralViews/VideoPlayerUIView.h>
#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/ResourceImages.h>

#include <Logger/Logger.h>
#include <UI/Kit/Hosting.h>
#include <UI/UI.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mirevan {

namespace ui = platform::ui;

namespace {
// A file the app ships is missing: a programming error.
[[noreturn]] void videoResourceMissing(const std::string& message) {
    LogError(message);
    std::fprintf(stderr, "Fatal error: %s\n", message.c_str());
    std::abort();
}
}  // namespace

VideoPlayerView::PlayerItem VideoPlayerView::PlayerItem::named(std::string_view videoFileName,
                                                               std::string_view staticImageFileName,
                                                               const platform::Bundle& bundle) {
    const auto video = urlForFileName(bundle, videoFileName);
    if (!video) videoResourceMissing("Video " + std::string(videoFileName) + " not found");
    const auto image = urlForFileName(bundle, staticImageFileName);
    if (!image) videoResourceMissing("Image " + std::string(staticImageFileName) + " not found");
    return {*video, ui::UIImage::withContentsOfFile(image->filePath())};
}

ui::AnyView VideoPlayerView::body() const {
    const PlayerState shown = *isActive ? state : PlayerState::paused;
    const auto made = *this;
    auto player = ui::ViewRepresentable(
        [made]() -> std::shared_ptr<ui::UIView> {
            auto view = std::make_shared<VideoPlayerUIView>();
            view->setContentMode(ui::UIViewContentMode::scaleAspectFill);
            view->isUserInteractionEnabled = false;
            view->setClipsToBounds(true);
            view->setStaticImage(made.item.staticImage);
            view->setOnProgressChanged(made.progressObserver);
            view->setActionAtItemEnd(made.actionAtItemEnd);
            return view;
        },
        [shown, url = item.fileURL, loop = isLoop](ui::UIView& view) {
            auto& player = static_cast<VideoPlayerUIView&>(view);
            switch (shown) {
                case PlayerState::playing:
                    player.play(url, loop);
                    break;
                case PlayerState::paused:
                    player.pause();
                    break;
                case PlayerState::stopped:
                    player.stop();
                    break;
            }
        });
    return ui::AnyView(std::move(player)) |
           onActiveChange([active = isActive](bool value) { active.set(value); });
}

}  // namespace mirevan
