#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ImageContentProvider.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ImageContentView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MediaPreviewView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageBubbleView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/TextContentView.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/AssetsLoader.h>

#include <CoreTesting/TemporaryHome.h>
#include <MirevanUIKit/SpinnerView.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::Chat::DialogMessage;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace ImageContentTesting {

// A picture of one colour.
gfx::Image solid(int width, int height, gfx::Color color) {
    gfx::Image image(width, height);
    image.fill(color);
    return image;
}

// Downloads that the test answers by hand.
struct ScriptedDownloads {
    std::vector<std::pair<std::string, std::function<void(std::optional<gfx::Image>)>>> asked;
    ImageContentProvider::RemoteImageLoader loader() {
        return [this](const platform::URL& url, std::function<void(std::optional<gfx::Image>)> done) {
            asked.emplace_back(url.absoluteString(), std::move(done));
        };
    }
    std::size_t count(const std::string& url) const {
        return std::size_t(
            std::count_if(asked.begin(), asked.end(), [&](const auto& a) { return a.first == url; }));
    }
};

// A photo library whose deliveries the test makes.
class ScriptedLibrary final : public AssetsLoading {
public:
    std::map<std::string, platform::Observer<ui::UIImage, platform::Never>> requests;
    std::map<std::string, int> asked;
    ImageStream loadImage(const platform::media::PhotoAsset&, gfx::Size, bool, bool) override {
        return ImageStream([](platform::Observer<ui::UIImage, platform::Never>, platform::Lifetime) {});
    }
    ImageStream loadImage(const std::string& localIdentifier, gfx::Size, bool, bool) override {
        return ImageStream([this, localIdentifier](platform::Observer<ui::UIImage, platform::Never> observer,
                                                   platform::Lifetime) {
            requests[localIdentifier] = observer;
            ++asked[localIdentifier];
        });
    }
};

// What message rows ask of the chat screen.
class RecordingChat final : public ChatMessageItemDelegate {
public:
    std::vector<std::string> reloads;
    int taps = 0, fullscreen = 0;
    void messageTapped(ChatItemDisplayManager&) override { ++taps; }
    void showMessageMenu(ChatItemDisplayManager&) override {}
    void reactionBadgeTapped(ChatItemDisplayManager&) override {}
    void reactionSelected(std::int64_t, const std::string&) override {}
    void showFullscreenImage(ChatItemDisplayManager&) override { ++fullscreen; }
    void openLink(const platform::URL&) override {}
    void reloadItem(const std::string& id) override { reloads.push_back(id); }
};

Model photoMessage(const std::string& id, const std::string& url) {
    Model message;
    message.id = id;
    message.author = Model::Author::user;
    message.content = ImageContentModel{platform::URL::parse(url), std::nullopt};
    return message;
}

Model previewMessage(const std::string& id, std::int64_t type) {
    Model message;
    message.id = id;
    message.author = Model::Author::bot;
    TextContentModel text;
    text.attributedText.string = "Look at this";
    text.mediaPreview = MediaPreviewModel{type,
                                          *platform::URL::parse("https://video.example/v/1"),
                                          *platform::URL::parse("https://video.example/v/1.jpg"),
                                          "A title",
                                          "",
                                          "video.example"};
    message.content = text;
    return message;
}

bool near(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.06 && std::abs(a.g - b.g) < 0.06 && std::abs(a.b - b.b) < 0.06;
}

}  // namespace ImageContentTesting
}  // namespace

using namespace ImageContentTesting;

TEST(ImageContentProviderTests, ThePictureIsShownInThe190BoxWithItsAspectClampedAndDrawnToCoverIt) {
    struct Case {
        const char* name;
        gfx::Size picture, display, render;
    };
    const std::vector<Case> cases{
        {"landscape 4:3", {4000, 3000}, {190, 142.5}, {570, 427.5}},
        {"very tall", {1000, 3000}, {142.5, 190}, {427.5, 1282.5}},
        {"panorama", {8000, 1000}, {190, 142.5}, {3420, 427.5}},
        {"portrait 3:4", {300, 400}, {142.5, 190}, {427.5, 570}},
        {"square", {50, 50}, {190, 190}, {570, 570}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sizes = ImageContentProvider::imageSizes(c.picture, 3);
        EXPECT_NEAR(sizes.display.width, c.display.width, 1e-9);
        EXPECT_NEAR(sizes.display.height, c.display.height, 1e-9);
        EXPECT_NEAR(sizes.render.width, c.render.width, 1e-9);
        EXPECT_NEAR(sizes.render.height, c.render.height, 1e-9);
    }
    // A picture with no size never divides by zero.
    EXPECT_EQ(ImageContentProvider::imageSizes({0, 0}, 3).display,
              ImageContentProvider::defaultDisplaySize());
}

TEST(ImageContentProviderTests, PreparedPicturesLeaveTheCacheButTheirSizesStay) {
    platform::ManualClockScope clock;
    auto provider = std::make_shared<ImageContentProvider>(nullptr, nullptr, 2);
    std::optional<ui::UIImage> first;
    provider->prepare(ui::UIImage(solid(400, 300, gfx::Color::hex(0xFF0000))), "first",
                      [&first](const ui::UIImage& image) { first = image; });
    clock->settle();
    ASSERT_TRUE(first);
    // Drawn once at the size the box needs on this screen, not at its own size.
    EXPECT_EQ(first->image().pixelWidth(), 380);
    EXPECT_EQ(first->image().pixelHeight(), 285);
    EXPECT_EQ(first->size(), (gfx::Size{190, 142.5}));
    ASSERT_TRUE(provider->image("first"));

    for (int i = 0; i < int(ImageContentProvider::kCacheCountLimit); ++i)
        provider->prepare(ui::UIImage(solid(10, 10, gfx::Color::white())), "other" + std::to_string(i), {});
    clock->settle();
    EXPECT_FALSE(provider->image("first"));
    ASSERT_TRUE(provider->displaySize("first"));
    EXPECT_EQ(*provider->displaySize("first"), (gfx::Size{190, 142.5}));
}

TEST(ImageContentProviderTests, OnlyTheAppsOwnFilesAreReadAndOnlyHttpAddressesDownloaded) {
    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    ScriptedDownloads downloads;
    auto provider = std::make_shared<ImageContentProvider>(downloads.loader(), nullptr, 1);
    const auto inside = home.path() / "tmp" / "sent.png";
    std::filesystem::create_directories(inside.parent_path());
    ASSERT_TRUE(solid(40, 30, gfx::Color::hex(0x00FF00)).writePNG(inside));
    const auto outside = home.path().parent_path() / "elsewhere.png";
    ASSERT_TRUE(solid(40, 30, gfx::Color::hex(0x00FF00)).writePNG(outside));

    struct Case {
        const char* name;
        platform::URL url;
        bool arrives;
    };
    const std::vector<Case> cases{
        {"a file the app wrote", platform::URL::fileURL(inside), true},
        {"a file outside the sandbox", platform::URL::fileURL(outside), false},
        {"a way out through ..",
         *platform::URL::parse("file://" + (home.path() / "tmp/../../elsewhere.png").string()), false},
        {"another scheme", *platform::URL::parse("ftp://images.example/a.png"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int arrived = 0;
        provider->loadImage(c.url, [&arrived](const ui::UIImage&) { ++arrived; });
        clock->settle();
        EXPECT_EQ(arrived, c.arrives ? 1 : 0);
        EXPECT_FALSE(provider->isLoading(ImageContentProvider::key(c.url)));
    }
    EXPECT_TRUE(downloads.asked.empty());

    // Two asks of one address while it loads make one download; both hear the picture.
    int heard = 0;
    const auto url = *platform::URL::parse("https://images.example/a.png");
    provider->loadImage(url, [&heard](const ui::UIImage&) { ++heard; });
    provider->loadImage(url, [&heard](const ui::UIImage&) { ++heard; });
    ASSERT_EQ(downloads.asked.size(), 1u);
    downloads.asked[0].second(solid(40, 30, gfx::Color::white()));
    clock->settle();
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(provider->image(ImageContentProvider::key(url)));
}

TEST(ImageContentProviderTests, ALibraryPictureIsPreparedForEveryDeliveryAndNotAfterTheScreenHasGone) {
    platform::ManualClockScope clock;
    auto library = std::make_shared<ScriptedLibrary>();
    auto provider = std::make_shared<ImageContentProvider>(nullptr, library, 1);
    std::vector<int> widths;
    provider->loadAssetImage(
        "asset-1", [&widths](const ui::UIImage& image) { widths.push_back(image.image().pixelWidth()); });
    ASSERT_EQ(library->requests.count("asset-1"), 1u);
    // A quick degraded picture, then the final one.
    library->requests["asset-1"].send(ui::UIImage(solid(40, 40, gfx::Color::hex(0x808080))));
    clock->settle();
    library->requests["asset-1"].send(ui::UIImage(solid(400, 400, gfx::Color::hex(0xFF0000))));
    clock->settle();
    ASSERT_EQ(widths.size(), 2u);
    const auto cached = provider->image("asset-1");
    ASSERT_TRUE(cached);
    EXPECT_TRUE(near(cached->image().pixel(5, 5), gfx::Color::hex(0xFF0000)));
    // Asked again once its picture is gone from the cache, the library is asked again.
    provider->loadAssetImage("asset-1", {});
    EXPECT_EQ(library->asked["asset-1"], 2);

    // An identifier the library lacks delivers nothing and calls nothing.
    provider->loadAssetImage("gone", [&widths](const ui::UIImage&) { widths.push_back(0); });
    auto late = library->requests["gone"];
    provider.reset();
    late.send(ui::UIImage(solid(10, 10, gfx::Color::white())));
    clock->settle();
    EXPECT_EQ(widths.size(), 2u);
}

// A message row measured and filled by its display manager, as the list does.
class ImageRowTests : public ::testing::Test {
protected:
    void SetUp() override {
        factory.imageProvider = std::make_shared<ImageContentProvider>(downloads.loader(), nullptr, 1);
        factory.messageItemDelegate = chat;
    }
    std::shared_ptr<ChatItemDisplayManager> manager(const Model& model) {
        return factory.makeDialogMessage(makeChatItem(model));
    }
    // A cell of the row's measured height, as the list gives it.
    std::shared_ptr<MessageCell> cellFor(ChatItemDisplayManager& row) {
        auto cell = std::make_shared<MessageCell>();
        refit(*cell, row);
        return cell;
    }
    static void refit(MessageCell& cell, ChatItemDisplayManager& row) {
        const double height = row.height({390, 844});
        cell.setFrame({0, 0, 390, height});
        cell.contentView().setFrame({0, 0, 390, height});
        row.configure(cell, row.item());
        cell.layoutIfNeeded();
    }

    platform::ManualClockScope clock;
    ScriptedDownloads downloads;
    DisplayManagerFactory factory;
    std::shared_ptr<RecordingChat> chat = std::make_shared<RecordingChat>();
};

TEST_F(ImageRowTests, APhotoRowIsMeasuredInTheDefaultBoxThenAtItsPicturesSizeForGood) {
    const std::string url = "https://images.example/photo.jpg";
    auto row = manager(photoMessage("C1", url));
    // 190 + 2 on each side.
    EXPECT_DOUBLE_EQ(row->height({390, 844}), 194);
    EXPECT_TRUE(downloads.asked.empty()) << "measuring loads nothing";

    auto cell = cellFor(*row);
    auto* view = dynamic_cast<ImageContentView*>(cell->messageContentView().get());
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->imageView().image());
    EXPECT_FALSE(view->spinnerView().isHidden());
    EXPECT_TRUE(view->spinnerView().isCycling());
    row->configure(*cell, row->item());
    EXPECT_EQ(downloads.count(url), 1u) << "one load per picture while it runs";

    downloads.asked[0].second(solid(4000, 3000, gfx::Color::hex(0x3366FF)));
    clock->settle();
    EXPECT_EQ(chat->reloads, std::vector<std::string>{"C1"});
    EXPECT_DOUBLE_EQ(row->height({390, 844}), 146.5);
    refit(*cell, *row);
    EXPECT_TRUE(view->imageView().image());
    EXPECT_TRUE(view->spinnerView().isHidden());
    EXPECT_EQ(view->frame().size, (gfx::Size{194, 146.5}));

    // Fifteen other pictures push it out of the cache: the row keeps its height, and shows its
    // spinner in the same box while the picture comes again.
    for (int i = 0; i < 15; ++i)
        factory.imageProvider->prepare(ui::UIImage(solid(10, 10, gfx::Color::white())),
                                       "o" + std::to_string(i), {});
    clock->settle();
    ASSERT_FALSE(factory.imageProvider->image(
        *DisplayManager::imageKey(std::get<ImageContentModel>(photoMessage("C1", url).content))));
    EXPECT_DOUBLE_EQ(row->height({390, 844}), 146.5);
    refit(*cell, *row);
    EXPECT_EQ(view->frame().size, (gfx::Size{194, 146.5}));
    EXPECT_FALSE(view->spinnerView().isHidden());
    EXPECT_EQ(downloads.count(url), 2u);
}

TEST_F(ImageRowTests, ATapOnAPhotoOpensItFullScreenAndAFailedLoadIsTriedAgainOnTheNextConfigure) {
    const std::string url = "https://images.example/broken.jpg";
    auto row = manager(photoMessage("C2", url));
    auto cell = cellFor(*row);
    ASSERT_EQ(downloads.count(url), 1u);
    downloads.asked[0].second(std::nullopt);
    clock->settle();
    EXPECT_TRUE(chat->reloads.empty());
    row->configure(*cell, row->item());
    EXPECT_EQ(downloads.count(url), 2u);

    dynamic_cast<ChatMessageCellContentDelegate&>(*row).contentTapped();
    EXPECT_EQ(chat->fullscreen, 1);
    EXPECT_EQ(chat->taps, 0);
}

TEST_F(ImageRowTests, APreviewPictureLoadsOnceOutsideMeasuringAndThePlayIconShowsOnlyOnALoadedVideo) {
    const std::string picture = "https://video.example/v/1.jpg";
    struct Case {
        std::int64_t type;
        bool play;
    };
    for (const auto& c : {Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.type);
        DisplayManagerFactory rows;
        ScriptedDownloads loads;
        rows.imageProvider = std::make_shared<ImageContentProvider>(loads.loader(), nullptr, 1);
        rows.messageItemDelegate = chat;
        auto row = rows.makeDialogMessage(makeChatItem(previewMessage("P1", c.type)));
        const double height = row->height({390, 844});
        EXPECT_TRUE(loads.asked.empty());
        auto cell = cellFor(*row);
        row->configure(*cell, row->item());
        row->configure(*cell, row->item());
        ASSERT_EQ(loads.count(picture), 1u);
        auto* text = dynamic_cast<TextContentView*>(cell->messageContentView().get());
        ASSERT_TRUE(text);
        auto& preview = text->mediaPreviewView();
        EXPECT_FALSE(preview.isHidden());
        EXPECT_FALSE(preview.spinnerView().isHidden());
        EXPECT_TRUE(preview.playImageView().isHidden()) << "no play icon before the picture";

        loads.asked[0].second(solid(300, 200, gfx::Color::hex(0xFF8800)));
        clock->settle();
        EXPECT_EQ(chat->reloads.back(), "P1");
        row->configure(*cell, row->item());
        EXPECT_TRUE(preview.imageView().image());
        EXPECT_TRUE(preview.spinnerView().isHidden());
        EXPECT_EQ(!preview.playImageView().isHidden(), c.play);
        // The picture's box is fixed: the row's height does not change with it.
        EXPECT_DOUBLE_EQ(row->height({390, 844}), height);
        EXPECT_EQ(loads.count(picture), 1u);
    }
}

TEST(MediaPreviewViewTests, TheBlockEndsAtItsLastNonEmptyLine) {
    platform::ManualClockScope clock;
    struct Case {
        const char* name;
        std::string title, description;
    };
    for (const auto& c :
         {Case{"picture only", "", ""}, Case{"title", "A title", ""},
          Case{"description only", "", "Some words"}, Case{"both", "A title", "Some words"}}) {
        SCOPED_TRACE(c.name);
        auto container = std::make_shared<ui::UIView>();
        container->setFrame({0, 0, 300, 400});
        auto view = std::make_shared<MediaPreviewView>(196);
        container->addSubview(view);
        ui::makeConstraints(*view, [](auto& make) { make.top().left().equalToSuperview(); });
        view->configure(
            {*platform::URL::parse("https://a.example"), std::nullopt, c.title, c.description, false});
        container->layoutIfNeeded();
        double bottom = 5 + 110;
        if (!c.description.empty())
            bottom = view->descriptionLabel().frame().maxY();
        else if (!c.title.empty())
            bottom = view->titleLabel().frame().maxY();
        EXPECT_NEAR(view->frame().height(), bottom, 0.5);
        EXPECT_NEAR(view->frame().width(), 196, 0.5);
        if (c.title.empty() && !c.description.empty()) {
            EXPECT_NEAR(view->descriptionLabel().frame().minY(), 115 + 12 + 2, 0.5);
        }
    }
}

TEST(ChatImageSnapshotTests, PhotoAndPreviewBubblesAreDrawnWithTheirPicturesAndPlaceholders) {
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 600}, 2, {}}};
    auto window = std::make_shared<ui::UIWindow>(surface);
    const auto background = gfx::Color::hex(0x1B1B3A);
    window->setRootView(std::make_shared<ui::UIView>());
    window->rootView()->setBackgroundColor(background);
    ScriptedDownloads downloads;
    DisplayManagerFactory factory;
    factory.imageProvider = std::make_shared<ImageContentProvider>(downloads.loader(), nullptr, 2);
    auto chat = std::make_shared<RecordingChat>();
    factory.messageItemDelegate = chat;

    const auto place = [&](ChatItemDisplayManager& row, double y) {
        auto cell = std::make_shared<MessageCell>();
        const double height = row.height({390, 844});
        window->rootView()->addSubview(cell);
        cell->setFrame({0, y, 390, height});
        cell->contentView().setFrame({0, 0, 390, height});
        row.configure(*cell, row.item());
        return cell;
    };
    auto photo =
        factory.makeDialogMessage(makeChatItem(photoMessage("C1", "https://images.example/red.png")));
    auto video = factory.makeDialogMessage(makeChatItem(previewMessage("P1", 3)));
    auto photoCell = place(*photo, 10);
    auto videoCell = place(*video, 240);
    window->layoutAndDisplay();
    const auto render = [&](const char* name) {
        auto image = surface.render();
        image.writePNG(::testing::TempDir() + name);
        return image;
    };
    const auto pixelOf = [](const gfx::Image& image, gfx::Point p) {
        return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
    };
    {
        const auto image = render("chat_image_loading.png");
        auto& preview = dynamic_cast<TextContentView&>(*videoCell->messageContentView()).mediaPreviewView();
        const auto box = preview.imageView().convert(preview.imageView().bounds(), window.get());
        // The grey placeholder away from the spinner in its middle.
        EXPECT_TRUE(near(pixelOf(image, {box.minX() + 20, box.minY() + 20}), gfx::Color::hex(0xD8D8D8)));
    }
    ASSERT_EQ(downloads.asked.size(), 2u);
    for (auto& [url, done] : downloads.asked)
        done(solid(
            400, 300,
            url.find("red") != std::string::npos ? gfx::Color::hex(0xFF0000) : gfx::Color::hex(0x00AA00)));
    clock->settle();
    EXPECT_EQ(chat->reloads.size(), 2u);
    photoCell->removeFromSuperview();
    photoCell = place(*photo, 10);
    video->configure(*videoCell, video->item());
    window->layoutAndDisplay();
    const auto image = render("chat_image_loaded.png");

    auto& picture = dynamic_cast<ImageContentView&>(*photoCell->messageContentView()).imageView();
    const auto frame = picture.convert(picture.bounds(), window.get());
    EXPECT_EQ(frame.size, (gfx::Size{190, 142.5}));
    // The user's photo sits on the right, filled with its picture; its corners are rounded away.
    EXPECT_NEAR(frame.maxX(), 390 - MessageCell::kUserInset - 2, 0.5);
    EXPECT_TRUE(near(pixelOf(image, {frame.midX(), frame.midY()}), gfx::Color::hex(0xFF0000)));
    EXPECT_TRUE(near(pixelOf(image, {frame.minX() + 20, frame.maxY() - 20}), gfx::Color::hex(0xFF0000)));
    EXPECT_FALSE(near(pixelOf(image, {frame.minX() + 1.5, frame.minY() + 1.5}), gfx::Color::hex(0xFF0000)));

    auto& preview = dynamic_cast<TextContentView&>(*videoCell->messageContentView()).mediaPreviewView();
    const auto box = preview.imageView().convert(preview.imageView().bounds(), window.get());
    EXPECT_TRUE(near(pixelOf(image, {box.minX() + 10, box.minY() + 10}), gfx::Color::hex(0x00AA00)));
    // The play icon darkens the middle of a video's picture.
    const auto middle = pixelOf(image, {box.midX() - 8, box.midY()});
    EXPECT_FALSE(near(middle, gfx::Color::hex(0x00AA00)));
}
