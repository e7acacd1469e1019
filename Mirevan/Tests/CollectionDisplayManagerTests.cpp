#include <Mirevan/GeneralEntities/Chat/MediaPicker/CollectionDisplayManager.h>

#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIWindow.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using namespace mirevan::MediaPicker;
using platform::gfx::Rect;
using platform::gfx::Size;

namespace {

// Loads that never answer; it counts those still running.
class PendingThumbnails final : public mirevan::AssetsLoading {
public:
    std::shared_ptr<int> running = std::make_shared<int>(0);
    ImageStream loadImage(const platform::media::PhotoAsset&, Size, bool, bool) override {
        return ImageStream([running = running](auto, platform::Lifetime lifetime) {
            ++*running;
            (void)lifetime.observeEnded([running] { --*running; });
        });
    }
    ImageStream loadImage(const std::string&, Size, bool, bool) override { return ImageStream::empty(); }
};

// The gallery as its screen holds it: the grid fills the view, sized again after each layout.
class GridScreen : public platform::ui::UIViewController {
public:
    explicit GridScreen(std::shared_ptr<CollectionDisplayManager> manager) : manager(std::move(manager)) {}
    void viewDidLoad() override {
        view()->addSubview(manager->collectionView());
        platform::ui::makeConstraints(*manager->collectionView(), [](platform::ui::ConstraintMaker& make) {
            make.edges().equalToSuperview();
        });
    }
    void viewDidLayoutSubviews() override { manager->updateLayoutIfNeeded(); }
    std::shared_ptr<CollectionDisplayManager> manager;
};

struct GridWindow {
    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = std::make_shared<platform::ui::UIWindow>(surface);

    void show(std::shared_ptr<CollectionDisplayManager> manager) {
        platform::ui::setRootViewController(*window, std::make_shared<GridScreen>(std::move(manager)));
        window->layoutAndDisplay();
    }
    void tap(const CollectionDisplayManager& manager, int item) {
        const auto cell = manager.collectionView()->cellForItem({0, item});
        ASSERT_TRUE(cell) << item;
        const auto at = cell->convert(cell->bounds().center(), window.get());
        window->sendPointer({platform::ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
        window->sendPointer({platform::ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
        platform::RunLoop::main()->runUntilIdle();
    }
};

FetchResult roll(int count) {
    auto assets = std::make_shared<std::vector<platform::media::PhotoAsset>>();
    for (int i = 0; i < count; ++i)
        assets->push_back({"IMG_" + std::to_string(i) + ".jpg", {}, 400, 300, {}});
    return assets;
}

}  // namespace

TEST(CollectionDisplayManagerTests, ThreePhotosGiveFourCellsCameraFirstAndTapsSayWhichWasHit) {
    GridWindow w;
    auto loader = std::make_shared<PendingThumbnails>();
    auto manager = CollectionDisplayManager::make(loader, true, 6, 5);
    std::vector<std::string> tapped;
    manager->onCameraPreviewClicked = [&] { tapped.push_back("camera"); };
    manager->onItemClicked = [&](const platform::media::PhotoAsset& asset) {
        tapped.push_back(asset.localIdentifier);
    };
    w.show(manager);

    EXPECT_EQ(manager->collectionView()->numberOfItems(0), 0) << "no photos: not even the camera";
    manager->apply(AssetsEvent{AssetsEvent::Initial{roll(3)}});
    w.window->layoutAndDisplay();
    ASSERT_EQ(manager->collectionView()->numberOfItems(0), 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<CameraCell>(manager->collectionView()->cellForItem({0, 0})));
    for (int item = 0; item < 4; ++item)
        EXPECT_EQ(manager->collectionView()->cellForItem({0, item})->frame().size, (Size{122, 122})) << item;
    EXPECT_EQ(manager->collectionView()->cellForItem({0, 3})->frame().minY(), 128)
        << "the fourth starts row two";

    w.tap(*manager, 0);
    w.tap(*manager, 1);
    EXPECT_EQ(tapped, (std::vector<std::string>{"camera", "IMG_0.jpg"}));

    EXPECT_EQ(manager->photoCell(std::nullopt), nullptr) << "the first visible cell is the camera's";
    EXPECT_EQ(manager->photoCell(platform::media::PhotoAsset{"elsewhere.jpg", {}, 1, 1, {}}), nullptr);
    EXPECT_EQ(manager->photoCell((*roll(3))[2])->assetId, "IMG_2.jpg");
}

TEST(CollectionDisplayManagerTests, TheThirdColumnTakesTheRemainder) {
    for (const auto& [width, side, last] :
         {std::tuple{390.0, 122.0, 122.0}, std::tuple{320.0, 98.0, 100.0}}) {
        auto manager = CollectionDisplayManager::make(std::make_shared<PendingThumbnails>(), true, 6, 5);
        manager->collectionView()->setFrame(Rect{0, 0, width, 600});
        manager->updateLayoutIfNeeded();
        EXPECT_EQ(manager->itemSize(), (Size{side, side}));
        EXPECT_EQ(manager->lastInRowItemSize(), (Size{last, side}));
    }
}

TEST(CollectionDisplayManagerTests, ACellShowingAnotherPhotoEndsTheLoadOfTheOneBefore) {
    GridWindow w;
    w.surface.setSize({390, 300});
    auto loader = std::make_shared<PendingThumbnails>();
    auto manager = CollectionDisplayManager::make(loader, false, 6, 5);
    w.show(manager);
    manager->apply(AssetsEvent{AssetsEvent::Initial{roll(90)}});
    w.window->layoutAndDisplay();
    const auto visibleAtTop = manager->collectionView()->visibleCells().size();
    ASSERT_GT(visibleAtTop, 0u);

    for (double offset = 0; offset <= 3000; offset += 100) {
        manager->collectionView()->setContentOffset({-6, offset});
        w.window->layoutAndDisplay();
    }
    // Only cells on screen (and the few kept for reuse) hold a load.
    EXPECT_LE(*loader->running, int(manager->collectionView()->visibleCells().size()) + 6);
    EXPECT_EQ(std::size_t(*loader->running), manager->runningLoads());

    manager.reset();
    platform::ui::setRootViewController(*w.window, std::make_shared<platform::ui::UIViewController>());
    EXPECT_EQ(*loader->running, 0) << "the grid's loads end with it";
}
