#include <Mirevan/Utilities/Categories/ImageViewLoading.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace mirevan {
namespace {

using platform::ui::UIImage;
using platform::ui::UIImageView;

UIImage imageOfWidth(int width) {
    return UIImage(platform::gfx::Image(width, 1));
}

// Holds each load until the test answers it, so answers can come in any order.
struct PendingLoads {
    std::map<std::string, std::function<void(std::optional<UIImage>)>> pending;
    ImageURLLoad load() {
        return [this](const platform::URL& url, std::function<void(std::optional<UIImage>)> done) {
            pending[url.absoluteString()] = std::move(done);
        };
    }
    void answer(const std::string& url, std::optional<UIImage> image) {
        auto done = std::move(pending.at(url));
        pending.erase(url);
        done(std::move(image));
    }
};

const platform::URL first = *platform::URL::parse("https://images.test/first.png");
const platform::URL second = *platform::URL::parse("https://images.test/second.png");

TEST(ImageViewLoadingTests, LateAnswerForAnOlderURLIsDropped) {
    for (const bool newerAnswersFirst : {true, false}) {
        PendingLoads loads;
        auto view = std::make_shared<UIImageView>();
        std::vector<std::string> completed;
        const auto record = [&](std::string name) {
            return [&completed, name](std::optional<UIImage> image) {
                completed.push_back(name + (image ? ":image" : ":none"));
            };
        };
        setImageFromURL(view, first, loads.load(), imageOfWidth(1), false, record("first"));
        // The view is reused for another row before the first image arrives.
        setImageFromURL(view, second, loads.load(), imageOfWidth(2), false, record("second"));

        if (newerAnswersFirst) {
            loads.answer(second.absoluteString(), imageOfWidth(20));
            loads.answer(first.absoluteString(), imageOfWidth(10));
        } else {
            loads.answer(first.absoluteString(), imageOfWidth(10));
            EXPECT_EQ(view->image()->size().width, 2) << "the second placeholder stays";
            loads.answer(second.absoluteString(), imageOfWidth(20));
        }
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size().width, 20) << newerAnswersFirst;
        EXPECT_EQ(completed, std::vector<std::string>{"second:image"}) << newerAnswersFirst;
    }
}

TEST(ImageViewLoadingTests, FailureKeepsThePlaceholderAndAGoneViewIsLeftAlone) {
    PendingLoads loads;
    auto view = std::make_shared<UIImageView>();
    std::optional<std::optional<UIImage>> result;
    setImageFromURL(view, first, loads.load(), imageOfWidth(3), false,
                    [&](std::optional<UIImage> image) { result = image; });
    loads.answer(first.absoluteString(), std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(view->image()->size().width, 3);

    bool called = false;
    setImageFromURL(view, second, loads.load(), std::nullopt, false, [&](auto) { called = true; });
    view.reset();
    loads.answer(second.absoluteString(), imageOfWidth(20));
    EXPECT_FALSE(called);
}

TEST(ImageViewLoadingTests, NoURLShowsThePlaceholderAndAnswersNothing) {
    auto view = std::make_shared<UIImageView>();
    std::optional<std::optional<UIImage>> result;
    PendingLoads loads;
    setImageFromURL(view, std::nullopt, loads.load(), imageOfWidth(4), false,
                    [&](std::optional<UIImage> image) { result = image; });
    EXPECT_EQ(view->image()->size().width, 4);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
}

}  // namespace
}  // namespace mirevan
