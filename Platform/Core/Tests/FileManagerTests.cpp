#include <Core/ErrorObject.h>
#include <Core/FileManager.h>

#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

ErrorObject errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ErrorObject& error) {
        return error;
    }
    ADD_FAILURE() << "no error thrown";
    return ErrorObject("none", 0);
}

}  // namespace

TEST(FileManagerTests, SandboxFoldersLiveUnderTheHomeRoot) {
    TemporaryHome home;
    auto& files = FileManager::defaultManager();
    EXPECT_EQ(files.homeDirectory(), home.path());
    EXPECT_EQ(files.path(SearchPathDirectory::documents), home.path() / "Documents");
    EXPECT_EQ(files.path(SearchPathDirectory::caches), home.path() / "Library" / "Caches");
    EXPECT_EQ(files.path(SearchPathDirectory::applicationSupport),
              home.path() / "Library" / "Application Support");
    EXPECT_TRUE(files.directoryExists(home.path() / "Library" / "Application Support"));
    EXPECT_EQ(files.temporaryDirectory(), home.path() / "tmp");
    EXPECT_EQ(files.url(SearchPathDirectory::documents).filePath(), home.path() / "Documents");
}

TEST(FileManagerTests, WritesMovesListsAndRemoves) {
    TemporaryHome home;
    auto& files = FileManager::defaultManager();
    fs::path docs = files.path(SearchPathDirectory::documents);
    files.write(Data("first"), docs / "a.txt");
    files.write(Data("second"), docs / "a.txt");
    EXPECT_EQ(files.contents(docs / "a.txt").toString(), "second");
    EXPECT_EQ(files.contentsOfDirectory(docs),
              std::vector<std::string>{"a.txt"});  // no temporary left behind
    EXPECT_EQ(files.attributesOfItem(docs / "a.txt").size, 6u);

    files.createDirectory(docs / "x" / "y");
    files.moveItem(docs / "a.txt", docs / "x" / "y" / "b.txt");
    EXPECT_FALSE(files.fileExists(docs / "a.txt"));
    EXPECT_EQ(files.contentsOfDirectory(docs), std::vector<std::string>{"x"});
    EXPECT_EQ(files.attributesOfItem(docs / "x").type, FileType::directory);
    EXPECT_FALSE(files.directoryExists(docs / "x" / "y" / "b.txt"));
    files.removeItem(docs / "x");
    EXPECT_FALSE(files.fileExists(docs / "x"));
}

TEST(FileManagerTests, FailuresAreErrorObjectsAndLeaveNoPartialFile) {
    TemporaryHome home;
    auto& files = FileManager::defaultManager();
    fs::path docs = files.path(SearchPathDirectory::documents);
    EXPECT_EQ(errorOf([&] { files.contents(docs / "missing"); }).code(), CocoaError::fileReadNoSuchFile);
    EXPECT_EQ(errorOf([&] { files.removeItem(docs / "missing"); }).code(), CocoaError::fileNoSuchFile);
    files.write(Data("a"), docs / "a");
    files.write(Data("b"), docs / "b");
    auto exists = errorOf([&] { files.moveItem(docs / "a", docs / "b"); });
    EXPECT_EQ(exists.code(), CocoaError::fileWriteFileExists);
    EXPECT_EQ(exists.userInfoValue(kFilePathErrorKey), (docs / "b").string());
    EXPECT_EQ(files.contents(docs / "b").toString(), "b");

    auto noFolder = errorOf([&] { files.write(Data("c"), docs / "none" / "c"); });
    EXPECT_EQ(noFolder.domain(), kCocoaErrorDomain);
    EXPECT_FALSE(files.fileExists(docs / "none"));

    if (::geteuid() != 0) {  // root writes anywhere
        ::chmod(docs.c_str(), 0500);
        EXPECT_EQ(errorOf([&] { files.write(Data("d"), docs / "a"); }).code(),
                  CocoaError::fileWriteNoPermission);
        ::chmod(docs.c_str(), 0700);
        EXPECT_EQ(files.contents(docs / "a").toString(), "a");
    }
}

TEST(FileManagerTests, DatesAndAllocatedSizeAreReadAndSet) {
    TemporaryHome home;
    auto& files = FileManager::defaultManager();
    fs::path file = files.path(SearchPathDirectory::caches) / "a";
    files.write(Data(std::string(5000, 'x')), file);
    auto attributes = files.attributesOfItem(file);
    EXPECT_EQ(attributes.size, 5000u);
    EXPECT_GE(attributes.allocatedSize, 5000u);  // whole blocks
    EXPECT_EQ(attributes.allocatedSize % 512, 0u);

    // Each date moves on its own; an absent one stays as it was.
    files.setDates(file, Date(1000.5), Date(2000));
    files.setDates(file, std::nullopt, Date(3000));
    attributes = files.attributesOfItem(file);
    EXPECT_DOUBLE_EQ(attributes.accessDate.timeIntervalSince1970(), 1000.5);
    EXPECT_DOUBLE_EQ(attributes.modificationDate.timeIntervalSince1970(), 3000);

    EXPECT_EQ(errorOf([&] { files.setDates(file.parent_path() / "missing", Date(1), Date(1)); }).code(),
              CocoaError::fileNoSuchFile);
}
