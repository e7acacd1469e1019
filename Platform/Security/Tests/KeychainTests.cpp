#include "TemporaryKeychain.h"

#include <Security/Detail/ItemsCodec.h>
#include <Security/Keychain.h>
#include <Security/KeychainError.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

using namespace platform;
using namespace platform::security;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

unsigned mode(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

bool anyReportMentions(const std::vector<std::string>& reports, const std::string& text) {
    return std::any_of(reports.begin(), reports.end(),
                       [&](auto& r) { return r.find(text) != std::string::npos; });
}

// A service file as the keychain sealed it before files were bound to their service: "MVK1", the
// nonce, then a secret box of the items.
std::string sealedInTheEarlierFormat(const detail::Items& items, const std::string& key) {
    const auto plain = detail::encodeItems(items);
    std::string sealed = "MVK1";
    std::string nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), nonce.size());
    std::string box(plain.size() + crypto_secretbox_MACBYTES, '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()), plain.data(), plain.size(),
                          reinterpret_cast<const unsigned char*>(nonce.data()),
                          reinterpret_cast<const unsigned char*>(key.data()));
    return sealed + nonce + box;
}

}  // namespace

TEST(KeychainTests, ItemsSurviveAReopenAndStayApartPerService) {
    TemporaryKeychain keychain;
    {
        Keychain app("app.secure", keychain.open());
        app.set("token-1", "userAuthentication");
        app.set(Data(std::string("\0\xff binary", 9)), "deviceId");
        Keychain personal("personal.secure.42", keychain.open());
        personal.set("pin", "Passcode");
    }

    Keychain app("app.secure", keychain.open());
    EXPECT_EQ(app.string("userAuthentication"), "token-1");
    EXPECT_EQ(app.data("deviceId"), Data(std::string("\0\xff binary", 9)));
    EXPECT_EQ(app.data("Passcode"), std::nullopt);
    EXPECT_THAT(app.allKeys(), ElementsAre("deviceId", "userAuthentication"));
    EXPECT_EQ(Keychain("personal.secure.42", keychain.open()).string("Passcode"), "pin");

    app.set("token-2", "userAuthentication");
    app.remove("deviceId");
    app.remove("neverStored");
    Keychain reopened("app.secure", keychain.open());
    EXPECT_EQ(reopened.string("userAuthentication"), "token-2");
    EXPECT_THAT(reopened.allKeys(), ElementsAre("userAuthentication"));
    EXPECT_THAT(keychain.reports(), IsEmpty());
}

TEST(KeychainTests, RemoveAllEmptiesOnlyItsService) {
    TemporaryKeychain keychain;
    auto store = keychain.open();
    Keychain mine("personal.secure.1", store), other("personal.secure.2", store);
    mine.set("a", "one");
    mine.set("b", "two");
    other.set("c", "three");

    mine.removeAll();
    mine.removeAll();  // nothing left is not a failure

    EXPECT_THAT(mine.allKeys(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(store->fileForService("personal.secure.1")));
    EXPECT_EQ(other.string("one"), std::nullopt);
    EXPECT_EQ(other.string("three"), "c");
}

TEST(KeychainTests, FilesAreSealedAndPrivateToTheUser) {
    TemporaryKeychain keychain;
    auto store = keychain.open();
    Keychain("app.secure", store).set("very-secret-token", "userAuthentication");

    auto file = store->fileForService("app.secure");
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(keychain.location().keyFile), 0600u);
    EXPECT_EQ(std::filesystem::file_size(keychain.location().keyFile), 32u);
    EXPECT_FALSE(keychain.location().keyFile.string().starts_with(keychain.root().string() + "/"));
    auto sealed = fileContents(file);
    EXPECT_EQ(sealed.find("very-secret-token"), std::string::npos);
    EXPECT_EQ(sealed.find("userAuthentication"), std::string::npos);
    for (auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path(), file) << "a temporary file was left behind";
    }
}

TEST(KeychainTests, ItemsAreUnreadableWithAnotherKeyAndAreKeptAsideWhenReplaced) {
    TemporaryKeychain keychain;
    Keychain("app.secure", keychain.open()).set("very-secret-token", "userAuthentication");
    auto file = keychain.open()->fileForService("app.secure");
    auto sealed = fileContents(file);

    Keychain stranger("app.secure", keychain.openWithOtherKey());
    EXPECT_EQ(stranger.data("userAuthentication"), std::nullopt);
    EXPECT_EQ(stranger.data("userAuthentication"), std::nullopt);
    auto reports = keychain.reports();
    ASSERT_THAT(reports, SizeIs(1)) << "reported once, not on every read";
    EXPECT_THAT(reports[0], HasSubstr("cannot be opened"));
    EXPECT_EQ(fileContents(file), sealed) << "a read leaves the file alone";

    stranger.set("new-token", "userAuthentication");
    EXPECT_EQ(stranger.string("userAuthentication"), "new-token");
    auto aside = file;
    aside += ".corrupt";
    EXPECT_EQ(fileContents(aside), sealed);
    EXPECT_TRUE(anyReportMentions(keychain.reports(), "aside"));
    for (auto& report : keychain.reports()) EXPECT_EQ(report.find("token"), std::string::npos) << report;
}

TEST(KeychainTests, DamagedFilesReadAsEmptyAreReportedAndNeverCrash) {
    struct Damage {
        const char* name;
        std::function<std::string(std::string)> apply;
    };
    const std::vector<Damage> damages = {
        {"empty", [](std::string) { return std::string(); }},
        {"truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"header only", [](std::string s) { return s.substr(0, 4); }},
        {"one bit flipped",
         [](std::string s) {
             s[s.size() - 3] ^= 0x10;
             return s;
         }},
        {"garbage", [](std::string s) { return std::string(s.size(), 'x'); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TemporaryKeychain keychain;
        Keychain item("app.secure", keychain.open());
        item.set("value", "account");
        auto file = keychain.open()->fileForService("app.secure");
        writeFile(file, damage.apply(fileContents(file)));

        Keychain reopened("app.secure", keychain.open());
        EXPECT_EQ(reopened.data("account"), std::nullopt);
        EXPECT_THAT(reopened.allKeys(), IsEmpty());
        EXPECT_THAT(keychain.reports(), SizeIs(1));

        reopened.set("fresh", "account");
        EXPECT_EQ(Keychain("app.secure", keychain.open()).string("account"), "fresh");
    }
}

TEST(KeychainTests, TemporariesAbandonedByAKilledWriteAreRemovedAndAFreshOneIsLeftToItsWriter) {
    TemporaryKeychain keychain;
    auto store = keychain.open();
    Keychain("app.secure", store).set("v", "a");
    const auto file = store->fileForService("app.secure");
    auto temporary = [&](const char* suffix) {
        auto path = file;
        path += std::string(".tmp-") + suffix;
        writeFile(path, "half of a sealed file");
        return path;
    };
    const auto abandoned = temporary("Ab12Cd");
    std::filesystem::last_write_time(abandoned,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto inFlight = temporary("Ef34Gh");  // another process's write, under way

    Keychain("app.secure", keychain.open()).set("w", "b");

    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::exists(inFlight));
    EXPECT_EQ(Keychain("app.secure", keychain.open()).string("a"), "v");
}

TEST(KeychainTests, ServiceNamesStayInsideTheKeychainFolder) {
    TemporaryKeychain keychain;
    auto store = keychain.open();
    for (std::string service :
         {"../escape", "/etc/passwd", "a/b", ".hidden", "..", "", "personal.secure.ü"}) {
        SCOPED_TRACE(service);
        auto file = store->fileForService(service);
        EXPECT_EQ(file.parent_path(), keychain.location().itemsDirectory);
        EXPECT_NE(file.filename().string().front(), '.');
        Keychain(service, store).set("v", "a");
        EXPECT_EQ(Keychain(service, keychain.open()).string("a"), "v");
    }
    EXPECT_NE(store->fileForService("a/b"), store->fileForService("a%2Fb"));
}

TEST(KeychainTests, AWriteTheDiskRefusesThrowsAndTheItemReadsAsMissing) {
    TemporaryKeychain keychain;
    auto blocked = keychain.location();
    std::filesystem::create_directories(blocked.itemsDirectory.parent_path());
    writeFile(blocked.itemsDirectory, "a file where the folder should be");

    Keychain item("app.secure", keychain.open());
    EXPECT_THROW(item.set("value", "account"), KeychainError);
    EXPECT_THROW(item.removeAll(), KeychainError);
    EXPECT_EQ(item.data("account"), std::nullopt);
}

TEST(KeychainTests, AnUnusableKeyFileIsReplacedAndReported) {
    TemporaryKeychain keychain;
    std::filesystem::create_directories(keychain.location().keyFile.parent_path());
    writeFile(keychain.location().keyFile, "short");

    Keychain item("app.secure", keychain.open());
    EXPECT_EQ(item.data("account"), std::nullopt);
    item.set("value", "account");

    EXPECT_EQ(Keychain("app.secure", keychain.open()).string("account"), "value");
    EXPECT_EQ(std::filesystem::file_size(keychain.location().keyFile), 32u);
    EXPECT_TRUE(anyReportMentions(keychain.reports(), "wrong size"));
    auto aside = keychain.location().keyFile;
    aside += ".corrupt";
    EXPECT_EQ(fileContents(aside), "short");
}

TEST(KeychainTests, AFileCopiedUnderAnotherServicesNameDoesNotOpenThere) {
    TemporaryKeychain keychain;
    auto store = keychain.open();
    Keychain("personal.secure.alex", store).set("alex-token", "authToken");
    std::filesystem::copy_file(store->fileForService("personal.secure.alex"),
                               store->fileForService("personal.secure.sam"));

    EXPECT_EQ(Keychain("personal.secure.sam", keychain.open()).data("authToken"), std::nullopt);
    EXPECT_TRUE(anyReportMentions(keychain.reports(), "cannot be opened"));
    EXPECT_EQ(Keychain("personal.secure.alex", keychain.open()).string("authToken"), "alex-token");
}

TEST(KeychainTests, AFileOfTheEarlierFormatIsReadOnceAndSealedForItsService) {
    TemporaryKeychain keychain;
    Keychain("app.secure", keychain.open()).set("made-the-key", "other");  // creates the key file
    const auto key = fileContents(keychain.location().keyFile);
    const auto file = keychain.open()->fileForService("app.secure");
    writeFile(file, sealedInTheEarlierFormat({{"account", Data(std::string("kept"))}}, key));

    EXPECT_EQ(Keychain("app.secure", keychain.open()).string("account"), "kept");
    EXPECT_EQ(fileContents(file).substr(0, 4), "MVK2");
    EXPECT_EQ(mode(file), 0600u);
    // Sealed again, it is bound to its service like any other file.
    std::filesystem::copy_file(file, keychain.open()->fileForService("copied"));
    EXPECT_EQ(Keychain("copied", keychain.open()).data("account"), std::nullopt);
    EXPECT_EQ(Keychain("app.secure", keychain.open()).string("account"), "kept");
}

TEST(KeychainTests, AKeyFileOthersCanReadIsReportedAndMadePrivate) {
    TemporaryKeychain keychain;
    Keychain("app.secure", keychain.open()).set("value", "account");
    ::chmod(keychain.location().keyFile.c_str(), 0644);

    EXPECT_EQ(Keychain("app.secure", keychain.open()).string("account"), "value");
    EXPECT_EQ(mode(keychain.location().keyFile), 0600u);
    EXPECT_TRUE(anyReportMentions(keychain.reports(), "mode 0644"));
}

TEST(KeychainTests, AKeyFileOfAnotherUserIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    TemporaryKeychain keychain;
    Keychain("app.secure", keychain.open()).set("value", "account");
    ASSERT_EQ(::chown(keychain.location().keyFile.c_str(), 65534, 65534), 0);

    Keychain item("app.secure", keychain.open());
    EXPECT_EQ(item.data("account"), std::nullopt);
    EXPECT_TRUE(anyReportMentions(keychain.reports(), "belongs to another user"));
    item.set("new", "account");
    EXPECT_EQ(item.string("account"), "new");
    struct stat info {};
    ::stat(keychain.location().keyFile.c_str(), &info);
    EXPECT_EQ(info.st_uid, ::geteuid()) << "replaced by a key of the user's own";
}

TEST(KeychainTests, ConcurrentWritersFromSeveralStoresLoseNothing) {
    TemporaryKeychain keychain;
    constexpr int writers = 4, itemsEach = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            Keychain item("app.secure", keychain.open());
            for (int i = 0; i < itemsEach; ++i)
                item.set("v", "w" + std::to_string(w) + "-" + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_THAT(Keychain("app.secure", keychain.open()).allKeys(), SizeIs(writers * itemsEach));
    EXPECT_THAT(keychain.reports(), IsEmpty());
}
