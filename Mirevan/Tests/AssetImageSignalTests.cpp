#include <Mirevan/Utilities/QZUtility.h>

#include <CoreTesting/TemporaryHome.h>
#include <Graphics/Image.h>
#include <Media/PhotoLibrary.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using ImageEvent = platform::Event<std::optional<platform::gfx::Image>, platform::Never>;

// Every event a start receives, on whichever thread it comes.
struct AssetImageRecord {
    std::mutex lock;
    std::vector<std::string> events;
    std::optional<platform::gfx::Size> size;
    void operator()(ImageEvent event) {
        std::lock_guard hold(lock);
        if (event.isValue()) {
            const auto& image = event.get();
            events.push_back(image ? "image" : "none");
            if (image) size = platform::gfx::Size{double(image->pixelWidth()), double(image->pixelHeight())};
        } else {
            events.push_back(event.kind() == ImageEvent::Kind::completed ? "completed" : "other");
        }
    }
    bool ended() {
        std::lock_guard hold(lock);
        return !events.empty() && events.back() != "image" && events.back() != "none";
    }
};

}  // namespace

TEST(AssetImageSignalTests, SendsTheFullFittedPictureOnceThenEndsAndReplaysIt) {
    platform::TemporaryHome home;
    auto library = platform::media::PhotoLibrary::shared();
    platform::gfx::Image photo(3000, 1500);
    photo.fill(platform::gfx::Color::rgb255(200, 80, 40));
    const auto asset = library->saveImage(photo);

    auto signal = mirevan::QZUtility::imageSignalFromAsset(asset);
    auto first = std::make_shared<AssetImageRecord>();
    auto run = signal.start([first](ImageEvent e) { (*first)(std::move(e)); });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return first->ended(); }, 20));
    EXPECT_EQ(first->events, (std::vector<std::string>{"image", "completed"})) << "no quick preview first";
    ASSERT_TRUE(first->size);
    EXPECT_EQ(*first->size, (platform::gfx::Size{1334, 667})) << "fitted into 1334 × 750";

    auto again = std::make_shared<AssetImageRecord>();
    auto replayed = signal.start([again](ImageEvent e) { (*again)(std::move(e)); });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return again->ended(); }, 20));
    EXPECT_EQ(again->events, first->events);
}
