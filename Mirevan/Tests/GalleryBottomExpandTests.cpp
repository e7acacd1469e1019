#include <Mirevan/GeneralEntities/Chat/MediaPicker/Details/DetailsVC.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/GalleryBottomExpandVC.h>
#include <Mirevan/GeneralEntities/GeneralViews/QZAlertHolderView.h>

#include <CommonAssets/L10n.h>
#include <CoreTesting/TemporaryHome.h>
#include <Media/MediaAccess.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using mirevan::BottomExpandVC;
using mirevan::MediaPicker::DetailsVC;
using mirevan::MediaPicker::GalleryBottomExpandVC;
using mirevan::MediaPicker::GalleryDataSource;
using platform::media::MediaAccess;
using platform::media::MediaAccessKind;
using platform::media::PhotoAsset;
using platform::media::PhotoLibrary;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using SheetMode = BottomExpandVC::Mode;
using GalleryPointer = ui::PointerEvent::Kind;

namespace {

const gfx::Color kGalleryPhotoColors[] = {gfx::Color::rgb255(200, 30, 30), gfx::Color::rgb255(30, 200, 30),
                                          gfx::Color::rgb255(30, 30, 200)};

gfx::Image galleryTestPhoto(gfx::Color color) {
    gfx::Image image(60, 40);
    image.fill(color);
    return image;
}

bool galleryColorNear(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.08 && std::abs(a.g - b.g) < 0.08 && std::abs(a.b - b.b) < 0.08;
}

void decideGalleryAccess(MediaAccessKind kind, bool allowed) {
    MediaAccess::setPresetAnswer(allowed);
    MediaAccess::request(kind, [](platform::media::MediaAccessStatus) {});
    MediaAccess::setPresetAnswer(std::nullopt);
}

// A chat-like screen that raises the gallery in its sheet as the chat does: collapsed, and on a pick
// it hides the sheet and keeps what came.
struct GallerySheetScene {
    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIViewController> chat = std::make_shared<ui::UIViewController>();
    std::shared_ptr<BottomExpandVC> sheet = std::make_shared<BottomExpandVC>();
    std::shared_ptr<PhotoLibrary> library = PhotoLibrary::shared();
    std::vector<PhotoAsset> photos;
    std::shared_ptr<GalleryBottomExpandVC> gallery;
    std::vector<std::optional<std::string>> picks;

    explicit GallerySheetScene(int photoCount, bool photoAccess = true, bool cameraAccess = true) {
        decideGalleryAccess(MediaAccessKind::photoLibrary, photoAccess);
        decideGalleryAccess(MediaAccessKind::camera, cameraAccess);
        for (int i = 0; i < photoCount; ++i) {
            photos.insert(photos.begin(), library->saveImage(galleryTestPhoto(kGalleryPhotoColors[i % 3])));
            clock->advance(1);  // distinct dates: newest first is a fixed order
        }
        library->queue()->sync([] {});
        ui::setRootViewController(*window, chat);
        window->layoutAndDisplay();
        gallery = std::make_shared<GalleryBottomExpandVC>(
            GalleryDataSource::make(library),
            std::make_shared<mirevan::MediaPicker::AssetsLoader>(library, 1),
            platform::media::Camera::make(platform::media::Camera::TestPattern{}));
        gallery->closeBlock = [this](std::optional<PhotoAsset> asset) {
            picks.push_back(asset ? std::optional(asset->localIdentifier) : std::nullopt);
            sheet->setMode(SheetMode::hidden, true);
        };
        sheet->dimmedBackgroundModes = {SheetMode::collapsed, SheetMode::expanded};
        sheet->canCloseByBackgroundTap = true;
        chat->addChild(sheet);
        sheet->present(gallery, *chat->view());
        sheet->didMove(chat.get());
        sheet->setMode(SheetMode::collapsed, true);
        const int cells = photoCount > 0 ? photoCount + 1 : 0;
        EXPECT_TRUE(waitFor([&] {
            const auto& grid = *gallery->displayManager()->collectionView();
            if (grid.numberOfItems(0) != cells) return false;
            for (int item = 0; item < std::min(cells, 3); ++item)
                if (!grid.cellForItem({0, item})) return false;
            return cells > 0 || !gallery->emptyAlbumStackView()->isHidden();
        }));
        advance(0.6);
    }
    ~GallerySheetScene() { MediaAccess::reset(); }

    bool waitFor(const std::function<bool()>& done) {
        const bool met = platform::RunLoop::main()->runUntil(
            [&] {
                library->queue()->sync([] {});
                window->layoutAndDisplay();
                return done();
            },
            10.0);
        window->layoutAndDisplay();
        return met;
    }
    void advance(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05) {
            clock->advance(std::min(0.05, left));
            platform::RunLoop::main()->runUntilIdle();
        }
        window->layoutAndDisplay();
    }
    void tapAt(gfx::Point at) {
        window->sendPointer({GalleryPointer::down, 0, at, clock->uptime()});
        window->sendPointer({GalleryPointer::up, 0, at, clock->uptime()});
        advance(0.6);
    }
    void tap(const ui::UIView& view) { tapAt(view.convert(view.bounds().center(), nullptr)); }
    void tapCell(int item) {
        const auto cell = gallery->displayManager()->collectionView()->cellForItem({0, item});
        ASSERT_TRUE(cell) << item;
        tap(*cell);
    }
    std::shared_ptr<DetailsVC> details() const {
        return std::dynamic_pointer_cast<DetailsVC>(gallery->presentedViewController());
    }
    ui::UIView* find(ui::UIView& in, std::string_view id) {
        if (in.accessibilityIdentifier() == id) return &in;
        for (const auto& child : in.subviews())
            if (auto* found = find(*child, id)) return found;
        return nullptr;
    }
};

}  // namespace

TEST(GalleryBottomExpandTests, APhotoOpensFullScreenAndOnlySendReturnsItOnceTheDetailsHaveGone) {
    GallerySheetScene s(3);
    ASSERT_EQ(s.gallery->displayManager()->collectionView()->numberOfItems(0), 4);
    EXPECT_TRUE(s.gallery->emptyAlbumStackView()->isHidden());

    s.tapCell(2);  // the second newest photo
    auto details = s.details();
    ASSERT_TRUE(details);
    EXPECT_EQ(s.gallery->detailedAsset(), s.photos[1]);
    ASSERT_TRUE(s.waitFor([&] { return details->imageView()->image().has_value(); }));
    s.advance(0.1);
    s.tap(*details->closeButton());
    EXPECT_EQ(s.gallery->presentedViewController(), nullptr);
    EXPECT_TRUE(s.picks.empty()) << "closing returns nothing";
    EXPECT_FALSE(s.gallery->detailedAsset()) << "cleared when the zoom back ends";

    s.tapCell(1);
    details = s.details();
    ASSERT_TRUE(details);
    ASSERT_TRUE(s.waitFor([&] { return details->imageView()->image().has_value(); }));
    s.advance(0.1);
    s.window->sendPointer({GalleryPointer::down, 0,
                           details->sendButton()->convert(gfx::Point{22, 22}, nullptr), s.clock->uptime()});
    s.window->sendPointer({GalleryPointer::up, 0, details->sendButton()->convert(gfx::Point{22, 22}, nullptr),
                           s.clock->uptime()});
    EXPECT_TRUE(s.picks.empty()) << "not before the details have gone";
    s.advance(0.6);
    EXPECT_EQ(s.picks, (std::vector<std::optional<std::string>>{s.photos[0].localIdentifier}));
    EXPECT_EQ(s.sheet->currentMode(), SheetMode::hidden);
}

TEST(GalleryBottomExpandTests, ADroppedFileAppearsAndDeletingThePhotoOnViewClosesItsDetails) {
    GallerySheetScene s(2);
    std::filesystem::copy_file(s.photos[1].file, s.library->folder() / "dropped.jpg");
    ASSERT_TRUE(
        s.waitFor([&] { return s.gallery->displayManager()->collectionView()->numberOfItems(0) == 4; }));
    s.advance(0.6);

    s.tapCell(2);
    ASSERT_TRUE(s.details());
    const auto shown = s.gallery->detailedAsset();
    ASSERT_TRUE(shown);
    std::filesystem::remove(shown->file);
    ASSERT_TRUE(
        s.waitFor([&] { return s.gallery->displayManager()->collectionView()->numberOfItems(0) == 3; }));
    s.advance(0.6);
    EXPECT_EQ(s.gallery->presentedViewController(), nullptr);
    EXPECT_TRUE(s.picks.empty());
}

TEST(GalleryBottomExpandTests, HidingTheSheetClosesThePhotoOnTopOfIt) {
    GallerySheetScene s(1);
    s.sheet->setMode(SheetMode::expanded, true);
    s.advance(0.6);
    s.tapCell(1);
    ASSERT_TRUE(s.details());
    s.sheet->setMode(SheetMode::hidden, true);
    s.advance(0.6);
    EXPECT_EQ(s.gallery->presentedViewController(), nullptr);
    EXPECT_TRUE(s.picks.empty());
}

TEST(GalleryBottomExpandTests, AnEmptyRollShowsTheLiveCameraAndTheTextForTheAccessGiven) {
    struct Case {
        const char* name;
        bool photoAccess;
        bool settingsShown;
        std::string text;
        gfx::Color color;
    };
    const Case cases[] = {
        {"empty", true, false, "No photos yet\nYour camera roll is empty.", gfx::Color::hex(0x959595)},
        {"no access", false, true, "Allow Mirevan to access your photos so you can share them.",
         gfx::Color::black()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GallerySheetScene s(0, c.photoAccess);
        EXPECT_TRUE(s.gallery->displayManager()->collectionView()->isHidden());
        EXPECT_FALSE(s.gallery->emptyAlbumStackView()->isHidden());
        EXPECT_EQ(s.gallery->emptyLabel()->attributedText().string(), c.text);
        EXPECT_EQ(s.gallery->emptyLabel()->textColor(), c.color);
        EXPECT_EQ(!s.gallery->settingsButton()->isHidden(), c.settingsShown);
        s.gallery->cameraPreview()->sessionQueue()->sync([] {});
        s.advance(0.1);
        EXPECT_FALSE(s.gallery->cameraPreview()->captureLayer()->isHidden()) << "the camera runs";

        // The state sits centred in the sheet's content area, 113-point camera on top.
        const auto preview =
            s.gallery->cameraPreview()->convert(s.gallery->cameraPreview()->bounds(), nullptr);
        EXPECT_EQ(preview.size, (gfx::Size{113, 113}));
        EXPECT_NEAR(preview.midX(), 195, 0.5);
        const auto image = s.surface.render();
        EXPECT_TRUE(galleryColorNear(
            image.pixel(20, int(s.sheet->contentView()->convert(gfx::Point{0, 60}, nullptr).y)),
            gfx::Color::white()))
            << "the sheet's white background";
        EXPECT_FALSE(
            galleryColorNear(image.pixel(int(preview.midX()), int(preview.minY() + 20)), gfx::Color::white()))
            << "the camera's picture";
        if (c.settingsShown) {
            s.tap(*s.gallery->settingsButton());
            ASSERT_FALSE(ui::UIApplication::shared().openedURLs().empty());
            EXPECT_EQ(ui::UIApplication::shared().openedURLs().back().absoluteString(), "app-settings:");
        }
    }
}

TEST(GalleryBottomExpandTests, ACameraShotIsSavedAndReturnedWhileTheCameraGoesAway) {
    GallerySheetScene s(0);
    s.tap(*s.gallery->cameraPreview());
    auto picker = std::dynamic_pointer_cast<platform::media::UIImagePickerController>(
        s.gallery->presentedViewController());
    ASSERT_TRUE(picker) << "the empty state's camera opens the camera";
    s.advance(0.6);
    auto* shutter = s.find(*picker->view(), platform::media::UIImagePickerController::kShutterIdentifier);
    ASSERT_TRUE(shutter);
    s.tap(*shutter);
    ASSERT_TRUE(s.waitFor([&] { return !s.picks.empty(); }));
    ASSERT_TRUE(s.picks[0]);
    EXPECT_EQ(s.library->fetchAssets().at(0).localIdentifier, *s.picks[0]) << "saved to the library first";
    s.advance(0.6);
    EXPECT_EQ(s.gallery->presentedViewController(), nullptr);
}

TEST(GalleryBottomExpandTests, WithoutCameraAccessTheCameraCellOffersTheSettingsInstead) {
    GallerySheetScene s(1, true, false);
    s.tapCell(0);
    EXPECT_EQ(s.gallery->presentedViewController(), nullptr);
    bool alert = false;
    for (const auto& view : s.window->subviews())
        alert = alert || std::dynamic_pointer_cast<mirevan::QZAlertHolderView>(view) != nullptr;
    EXPECT_TRUE(alert);
}

TEST(GalleryBottomExpandTests, TheGridEndOfTheZoomIsTheCellInWindowCoordinatesOrZeroOffAnyWindow) {
    GallerySheetScene s(3);
    s.tapCell(1);
    ASSERT_TRUE(s.details());
    const auto cell = s.gallery->displayManager()->photoCell(s.gallery->detailedAsset());
    ASSERT_TRUE(cell);
    mirevan::MediaPicker::ZoomAnimator animator(s.gallery, s.details());
    EXPECT_EQ(s.gallery->referenceImageFrame(animator), cell->convert(cell->bounds(), nullptr));
    EXPECT_EQ(s.gallery->referenceCornerRadius(animator), 5);

    auto offWindow = std::make_shared<GalleryBottomExpandVC>(
        GalleryDataSource::make(s.library),
        std::make_shared<mirevan::MediaPicker::AssetsLoader>(s.library, 1),
        platform::media::Camera::make(platform::media::Camera::TestPattern{}));
    offWindow->loadViewIfNeeded();
    EXPECT_EQ(offWindow->referenceImageFrame(animator), gfx::Rect{});
}

TEST(GalleryBottomExpandTests, TheGridDrawsTheCameraTileThenTheThumbnails) {
    GallerySheetScene s(3);
    s.sheet->setMode(SheetMode::expanded, true);
    s.advance(0.6);
    ASSERT_TRUE(s.waitFor([&] {
        for (int item = 1; item <= 3; ++item) {
            const auto cell = std::dynamic_pointer_cast<mirevan::MediaPicker::PhotoCell>(
                s.gallery->displayManager()->collectionView()->cellForItem({0, item}));
            if (!cell || !cell->imageView()->image()) return false;
        }
        return true;
    }));
    s.advance(0.1);
    const auto image = s.surface.render();
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        const auto cell = s.gallery->displayManager()->collectionView()->cellForItem({0, item});
        const auto frame = cell->convert(cell->bounds(), nullptr);
        EXPECT_NEAR(frame.width(), 122, 1) << "three columns at 390";
        // Newest first: the last saved colour leads.
        const auto expected = kGalleryPhotoColors[(3 - item) % 3];
        EXPECT_TRUE(galleryColorNear(image.pixel(int(frame.midX()), int(frame.midY())), expected));
        EXPECT_FALSE(galleryColorNear(image.pixel(int(frame.minX()), int(frame.minY())), expected))
            << "rounded corners";
    }
}
