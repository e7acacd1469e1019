#include <Mirevan/GeneralEntities/Chat/MediaPicker/AssetsLoader.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/ImageSource.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/PhotoCell.h>

#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <future>

using mirevan::AssetsLoading;
using mirevan::kImageManagerMaximumDimension;
using mirevan::MediaPicker::AssetsLoader;
using platform::gfx::Size;
using platform::media::ImageDeliveryMode;
using platform::media::PhotoAsset;
using platform::media::PhotoLibrary;

namespace {

struct AssetsLoaderLibrary {
    platform::TemporaryHome home;
    std::shared_ptr<PhotoLibrary> library = PhotoLibrary::shared();
    std::shared_ptr<AssetsLoader> loader = std::make_shared<AssetsLoader>(library);

    PhotoAsset save(int width, int height) {
        platform::gfx::Image image(width, height);
        image.fill(platform::gfx::Color::rgb255(200, 80, 40));
        return library->saveImage(image);
    }
    // What a started stream sends, read once the library has answered.
    struct Received {
        std::vector<Size> sizes;
        bool completed = false;
    };
    std::shared_ptr<Received> start(const AssetsLoading::ImageStream& stream, platform::DisposablePtr* keep) {
        auto received = std::make_shared<Received>();
        auto disposable =
            stream.start([received](platform::Event<platform::ui::UIImage, platform::Never> event) {
                if (event.isValue()) {
                    const auto& image = event.get().image();
                    received->sizes.push_back(Size{double(image.pixelWidth()), double(image.pixelHeight())});
                }
                if (event.kind() == platform::Event<platform::ui::UIImage, platform::Never>::Kind::completed)
                    received->completed = true;
            });
        if (keep) *keep = disposable;
        return received;
    }
    void waitForLibrary() {
        library->queue()->sync([] {});
    }
};

}  // namespace

TEST(AssetsLoaderTests, RequestsTheFullSizeOrPixelsThatFillTheTarget) {
    const PhotoAsset landscape{"a.jpg", {}, 4000, 3000, {}};
    struct Case {
        const char* name;
        Size target;
        bool isFullSize;
        std::optional<Size> pixels;
        ImageDeliveryMode delivery;
    };
    const Case cases[] = {
        {"full size ignores the target",
         {100, 100},
         true,
         std::nullopt,
         ImageDeliveryMode::highQualityFormat},
        {"both dimensions at the maximum",
         {kImageManagerMaximumDimension, kImageManagerMaximumDimension},
         false,
         std::nullopt,
         ImageDeliveryMode::highQualityFormat},
        {"width from the aspect ratio",
         {kImageManagerMaximumDimension, 200},
         false,
         Size{800, 600},
         ImageDeliveryMode::opportunistic},
        {"height from the aspect ratio",
         {400, kImageManagerMaximumDimension},
         false,
         Size{1200, 900},
         ImageDeliveryMode::opportunistic},
        {"a square cell is filled, not fitted",
         {100, 100},
         false,
         Size{400, 300},
         ImageDeliveryMode::opportunistic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = AssetsLoader::request(landscape, c.target, c.isFullSize, 3);
        EXPECT_EQ(request.delivery, c.delivery);
        ASSERT_EQ(request.pixelSize.has_value(), c.pixels.has_value());
        if (c.pixels) {
            EXPECT_NEAR(request.pixelSize->width, c.pixels->width, 0.01);
            EXPECT_NEAR(request.pixelSize->height, c.pixels->height, 0.01);
        }
    }
}

TEST(AssetsLoaderTests, AStartedStreamSendsWhatTheLibraryAnswersUntilItEnds) {
    AssetsLoaderLibrary f;
    const auto asset = f.save(400, 300);
    platform::DisposablePtr kept;

    // Nothing happens until started; then the provisional image first, when allowed.
    auto stream = f.loader->loadImage(asset, Size{20, 20}, false, true);
    f.waitForLibrary();
    auto withDegraded = f.start(stream, &kept);
    f.waitForLibrary();
    ASSERT_EQ(withDegraded->sizes.size(), 2u);
    EXPECT_LT(withDegraded->sizes[0].width, withDegraded->sizes[1].width);
    EXPECT_EQ(withDegraded->sizes[1], (Size{80, 60})) << "fills 60 × 60 pixels";
    EXPECT_FALSE(withDegraded->completed) << "the stream ends only with its lifetime";

    auto finalOnly = f.start(f.loader->loadImage(asset.localIdentifier, Size{20, 20}, false, false), nullptr);
    f.waitForLibrary();
    EXPECT_EQ(finalOnly->sizes, std::vector<Size>{(Size{80, 60})});

    auto missing = f.start(f.loader->loadImage("nothing.jpg", Size{20, 20}, false, true), nullptr);
    EXPECT_TRUE(missing->completed);
    EXPECT_TRUE(missing->sizes.empty());
}

TEST(AssetsLoaderTests, EndingTheStreamOrReleasingTheLoaderSilencesIt) {
    AssetsLoaderLibrary f;
    const auto asset = f.save(400, 300);

    // The library is busy while the stream ends.
    std::promise<void> release;
    f.library->queue()->async([wait = release.get_future().share()] { wait.wait(); });
    platform::DisposablePtr disposable;
    auto ended = f.start(f.loader->loadImage(asset, Size{20, 20}, false, true), &disposable);
    disposable->dispose();
    release.set_value();
    f.waitForLibrary();
    EXPECT_TRUE(ended->sizes.empty());

    auto stream = f.loader->loadImage(asset, Size{20, 20}, false, true);
    f.loader.reset();
    auto orphan = f.start(stream, nullptr);
    f.waitForLibrary();
    EXPECT_TRUE(orphan->sizes.empty());
    EXPECT_FALSE(orphan->completed);
}

TEST(ImageSourceTests, ALocalImageShowsAtOnceAndARemoteOneAfterItsLoad) {
    platform::ManualClockScope clock;
    auto view = std::make_shared<platform::ui::UIImageView>();
    const platform::ui::UIImage local(platform::gfx::Image(4, 4));
    mirevan::ImageURLLoad never = [](const platform::URL&, auto) {};
    mirevan::setImage(view, mirevan::ImageSource::local(local), never);
    EXPECT_EQ(view->image(), local);

    std::function<void(std::optional<platform::ui::UIImage>)> answer;
    mirevan::ImageURLLoad held = [&](const platform::URL&, auto done) { answer = std::move(done); };
    auto fresh = std::make_shared<platform::ui::UIImageView>();
    mirevan::setImage(fresh, mirevan::ImageSource::remote(*platform::URL::parse("https://cdn.example/a.jpg")),
                      held);
    EXPECT_FALSE(fresh->image()) << "no placeholder: nothing until the image arrives";
    ASSERT_TRUE(answer);
    answer(local);
    clock->advance(1);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(fresh->image(), local);
}
