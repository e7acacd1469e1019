#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/ImageDownloaders/QZImageDownloader.h>
#include <Mirevan/Utilities/DesignSystem/ShimmerView.h>
#include <Mirevan/Utilities/DesignSystem/WebImageView.h>
#include <Mirevan/Utilities/Images/ImagesCache.h>
#include <Mirevan/Utilities/Reachability.h>

#include <Net/NetworkPathMonitor.h>
#include <UI/Kit/CAGradientLayer.h>

#include <filesystem>
#include <random>

using namespace mirevan;
namespace ui = platform::ui;

namespace {

// Image views fed by the app's public image downloader, over the local backend.
class WebImageViewTests : public BackendFixture {
protected:
    WebImageViewTests() : chat(server, TestServiceKeys::backendOptions()) {
        folder =
            std::filesystem::temp_directory_path() / ("web-images-" + std::to_string(std::random_device{}()));
        cache = ImagesCache::make(folder);
        reachability = Reachability::create(platform::net::NetworkPathMonitor::shared());
        platform::RunLoop::main()->runUntilIdle();
        reachability->statusChanged(Reachability::Status::viaWiFi);
        downloader = QZImageDownloader::make(cache, reachability, nullptr, false);
    }
    ~WebImageViewTests() override { cache->removeAll(); }

    // How the app hands its downloader to the view; each answer is noted, in order.
    std::shared_ptr<WebImageView> makeView() {
        return std::make_shared<WebImageView>(
            [this](const platform::URL& url, std::function<void(std::optional<ui::UIImage>)> done) {
                downloader->loadImageFromURL(
                    url, nullptr,
                    [this, url, done](std::optional<platform::ErrorObject>) {
                        answers.push_back({url.absoluteString(), nullptr});
                        done(std::nullopt);
                    },
                    [this, url, done](platform::gfx::Image image) {
                        auto answer = [this, url, done, image]() mutable {
                            answers.push_back({url.absoluteString(), image.data()});
                            done(ui::UIImage(std::move(image)));
                        };
                        if (url == heldURL) {
                            held = std::move(answer);
                            return;
                        }
                        answer();
                    });
            },
            platform::gfx::Rect{0, 0, 60, 60});
    }
    platform::URL image(const std::string& name) {
        return *platform::URL::parse(server.baseURL() + "/public/images/" + name);
    }
    static bool shimmers(const WebImageView& view) {
        const auto& shimmer = view.loadingView();
        return shimmer && shimmer->isAnimating &&
               shimmer->gradientLayer()->animation(ShimmerView::kShimmerAnimationKey) != nullptr;
    }

    backend::ChatBackend chat;
    std::filesystem::path folder;
    std::shared_ptr<ImagesCache> cache;
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<QZImageDownloader> downloader;
    std::vector<std::pair<std::string, const void*>> answers;
    // A download whose answer the test hands on itself, with `held()`.
    std::optional<platform::URL> heldURL;
    std::function<void()> held;
};

}  // namespace

TEST_F(WebImageViewTests, TheViewShimmersUntilItsImageArrivesAndAnImageInMemoryShowsAtOnce) {
    auto view = makeView();
    view->load(image("a.png"), true);
    EXPECT_TRUE(shimmers(*view));
    ASSERT_TRUE(waitFor([&] { return view->image().has_value(); }));
    EXPECT_FALSE(shimmers(*view));
    clock->advance(0.2);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(view->loadingView()->alpha(), 0);

    // Again: from the downloader's memory, with no second request.
    auto again = makeView();
    again->load(image("a.png"), true);
    ASSERT_TRUE(waitFor([&] { return again->image().has_value(); }));
    EXPECT_FALSE(shimmers(*again));
    EXPECT_EQ(chat.mediaRequestCount("public"), 1);

    auto quiet = makeView();
    quiet->load(image("b.png"), false);
    ASSERT_TRUE(waitFor([&] { return quiet->image().has_value(); }));
    EXPECT_EQ(quiet->loadingView(), nullptr);
}

TEST_F(WebImageViewTests, AnOlderURLsLateAnswerIsDropped) {
    auto warm = makeView();
    warm->load(image("b.png"), false);
    ASSERT_TRUE(waitFor([&] { return warm->image().has_value(); }));

    auto reused = makeView();
    answers.clear();
    heldURL = image("a.png");            // its answer waits until b.png's has come
    reused->load(image("a.png"), true);  // goes to the network
    reused->load(image("b.png"), true);  // answered from memory, before a.png's download ends
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1 && held; }));
    held();
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
    ASSERT_EQ(answers.back().first, image("a.png").absoluteString()) << "a.png answers last";
    ASSERT_TRUE(reused->image().has_value());
    EXPECT_EQ(reused->image()->image().data(), answers.front().second) << "a.png came late and is not shown";
    EXPECT_FALSE(shimmers(*reused));
    EXPECT_EQ(reused->imageURL(), image("b.png"));
}

TEST_F(WebImageViewTests, AFailedLoadStopsTheShimmerAndLeavesTheViewEmpty) {
    auto view = makeView();
    view->load(image("text"), true);
    EXPECT_TRUE(shimmers(*view));
    ASSERT_TRUE(waitFor([&] { return !shimmers(*view); }));
    EXPECT_FALSE(view->image().has_value());
    clock->advance(0.2);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(view->loadingView()->alpha(), 0);
}
