#include <Media/LottieAnimation.h>

#include <Runtime/Diagnostics.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;
using namespace platform::media;

namespace {

const std::filesystem::path kFixtures = MIREVAN_MEDIA_FIXTURES;

// Colours read back from premultiplied pixels are off by a step or two.
void expectColour(const gfx::Color& actual, double r, double g, double b, double a,
                  const std::string& where) {
    EXPECT_NEAR(actual.r, r, 0.03) << where;
    EXPECT_NEAR(actual.g, g, 0.03) << where;
    EXPECT_NEAR(actual.b, b, 0.03) << where;
    EXPECT_NEAR(actual.a, a, 0.03) << where;
}

TEST(LottieAnimationTests, TheLogoDrawsItsRingInAroundTheMark) {
    auto logo = LottieAnimation::named("mirevan_logo_anim", Bundle(kFixtures, {}));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), (gfx::Size{375, 208}));
    EXPECT_EQ(logo->frameRate(), 60);
    EXPECT_DOUBLE_EQ(logo->duration(), 1.5);

    // At the start nothing shows yet: the ring has no length and the mark no opacity.
    auto first = logo->render(logo->startFrame(), logo->size(), 2);
    ASSERT_EQ(first.pixelWidth(), 750);
    ASSERT_EQ(first.pixelHeight(), 416);
    expectColour(first.pixel(375, 208), 0, 0, 0, 0, "centre at the start");
    expectColour(first.pixel(375 + 160, 208), 0, 0, 0, 0, "ring at the start");

    // At the end: the gold mark in the middle, the white ring (radius 80 points) around it, and
    // nothing in the corner.
    auto last = logo->render(logo->endFrame(), logo->size(), 2);
    expectColour(last.pixel(375, 208), 0.98, 0.78, 0.35, 1, "mark");
    expectColour(last.pixel(375 + 160, 208), 1, 1, 1, 1, "ring, right");
    expectColour(last.pixel(375, 208 - 160), 1, 1, 1, 1, "ring, top");
    expectColour(last.pixel(375 + 120, 208), 0, 0, 0, 0, "between mark and ring");
    expectColour(last.pixel(5, 5), 0, 0, 0, 0, "corner");

    // Half way the ring is partly drawn: some of its points show, not all.
    auto middle = logo->render(logo->frameAtProgress(0.2), logo->size(), 2);
    int shown = 0;
    for (int degrees = 0; degrees < 360; degrees += 10) {
        double angle = degrees * 3.14159265358979 / 180;
        shown += middle.pixel(int(375 + 160 * std::cos(angle)), int(208 + 160 * std::sin(angle))).a > 0.5;
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 36);

    std::filesystem::create_directories("ui-snapshots");
    ASSERT_TRUE(last.writePNG("ui-snapshots/logo-last-frame.png"));
    auto reread = gfx::Image::load("ui-snapshots/logo-last-frame.png", 2);
    ASSERT_TRUE(reread);
    expectColour(reread->pixel(375, 208), 0.98, 0.78, 0.35, 1, "mark in the PNG");
}

// A document that passes the checks, with one member replaced.
std::string document(const std::string& replace, const std::string& with) {
    std::string text = R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":100,"h":100,"assets":[],)"
                       R"("layers":[{"ty":4,"ind":1,"ip":0,"op":30,"st":0,"ks":{},"shapes":[]}]})";
    if (replace.empty()) return text;
    auto at = text.find(replace);
    return text.replace(at, replace.size(), with);
}

TEST(LottieAnimationTests, MalformedDocumentsAreRefusedWithAnError) {
    ASSERT_NO_THROW(LottieAnimation::fromData(document("", "")));
    struct Case {
        const char* what;
        std::string json;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not JSON", "lottie"},
        {"cut short", document("", "").substr(0, 60)},
        {"an array", "[1,2,3]"},
        {"no width", document(R"("w":100,)", "")},
        {"width as text", document(R"("w":100)", R"("w":"100")")},
        {"zero height", document(R"("h":100)", R"("h":0)")},
        {"negative width", document(R"("w":100)", R"("w":-5)")},
        {"huge canvas", document(R"("w":100)", R"("w":1e9)")},
        {"no frame rate", document(R"("fr":30,)", "")},
        {"zero frame rate", document(R"("fr":30)", R"("fr":0)")},
        {"ends before it starts", document(R"("op":30)", R"("op":0)")},
        {"endless", document(R"("op":30)", R"("op":1e12)")},
        {"no layers",
         document(R"(,"layers":[{"ty":4,"ind":1,"ip":0,"op":30,"st":0,"ks":{},"shapes":[]}])", "")},
        {"layers as object", document(R"("layers":[)", R"("layers":{"a":[)") + "}"},
        {"layer without type", document(R"({"ty":4,)", "{")},
        {"layer of text",
         document(R"([{"ty":4,"ind":1,"ip":0,"op":30,"st":0,"ks":{},"shapes":[]}])", R"(["x"])")},
        {"assets as text", document(R"("assets":[])", R"("assets":"a")")},
        {"deeply nested",
         document(R"("assets":[])", R"("assets":)" + std::string(5000, '[') + std::string(5000, ']'))},
    };
    for (const auto& c : cases) {
        try {
            LottieAnimation::fromData(c.json);
            ADD_FAILURE() << c.what << ": taken";
        } catch (const LottieError& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << c.what;
        }
    }
    std::string tooLarge(LottieAnimation::kMaxBytes + 1, ' ');
    EXPECT_THROW(LottieAnimation::fromData(tooLarge), LottieError);
}

TEST(LottieAnimationTests, FilesAndNamesThatAreMissingOrBad) {
    auto folder = std::filesystem::temp_directory_path() / ("lottie-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "broken.json") << R"({"v":"5.7.4","fr":30,"ip":0,"op":)";

    EXPECT_THROW(LottieAnimation::load(folder / "missing.json"), LottieError);
    EXPECT_THROW(LottieAnimation::load(folder / "broken.json"), LottieError);
    EXPECT_NE(LottieAnimation::load(kFixtures / "mirevan_logo_anim.json"), nullptr);

    // By name: a bad file is reported and gives nothing, as a missing one does.
    std::vector<std::string> reported;
    setDiagnosticSink([&](DiagnosticLevel, std::string_view message) { reported.emplace_back(message); });
    Bundle bundle(folder, {});
    EXPECT_EQ(LottieAnimation::named("broken", bundle), nullptr);
    EXPECT_EQ(LottieAnimation::named("nothing_here", bundle), nullptr);
    setDiagnosticSink({});
    EXPECT_EQ(reported.size(), 1u);
    std::filesystem::remove_all(folder);
}

}  // namespace
