#include <Core/Bundle.h>

#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;

TEST(BundleTests, FindsResourcesByFullNameAndHoldsInfo) {
    TemporaryHome folder;
    std::ofstream(folder.path() / "voice.wav") << "RIFF";
    Bundle bundle(folder.path(), {{"CFBundleIdentifier", "ai.mirevan.test"}});
    EXPECT_EQ(bundle.url("voice.wav")->filePath(), folder.path() / "voice.wav");
    EXPECT_EQ(bundle.url("voice", "wav"), bundle.url("voice.wav"));
    EXPECT_FALSE(bundle.url("voice"));
    EXPECT_FALSE(bundle.url("../voice.wav"));

    EXPECT_EQ(bundle.bundleIdentifier(), "ai.mirevan.test");
    EXPECT_FALSE(bundle.infoValue(kBundleShortVersionStringKey));
    bundle.setInfoValue(kBundleShortVersionStringKey, "2.1");
    EXPECT_EQ(bundle.infoValue(kBundleShortVersionStringKey), "2.1");
    bundle.setInfoValue(kBundleShortVersionStringKey, std::nullopt);
    EXPECT_FALSE(bundle.infoValue(kBundleShortVersionStringKey));
    EXPECT_TRUE(Bundle::main().infoValue(kBundleShortVersionStringKey));
}
