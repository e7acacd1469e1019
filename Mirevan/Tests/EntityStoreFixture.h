#pragma once

#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

// A default database in a temporary Documents folder and the storage service writing to it.
class EntityStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        documents_ =
            std::filesystem::temp_directory_path() / ("entities-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(documents_);
        mirevan::configureDefaultDatabase(documents_);
        storage_ = std::make_unique<mirevan::QZEntityStorageService>();
    }
    void TearDown() override {
        storage_.reset();
        // The database may still be closing its log file on its own thread: removal is best effort.
        std::error_code ignored;
        std::filesystem::remove_all(documents_, ignored);
    }

    // Runs a write and waits on the main run loop for its result; the error when it failed.
    std::optional<platform::ErrorObject> run(
        const platform::SignalProducer<platform::Void, platform::ErrorObject>& write) {
        bool done = false;
        bool onMain = true;
        std::optional<platform::ErrorObject> failure;
        write.subscribeNext(
            nullptr,
            [&](platform::ErrorObject error) {
                failure = std::move(error);
                onMain = platform::RunLoop::isMainThread();
                done = true;
            },
            [&] {
                onMain = platform::RunLoop::isMainThread();
                done = true;
            });
        EXPECT_TRUE(platform::RunLoop::main()->runUntil([&] { return done; }, 10));
        EXPECT_TRUE(onMain);
        return failure;
    }

    std::shared_ptr<platform::db::DatabaseInstance> mainDatabase() {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        return database;
    }

    std::filesystem::path documents_;
    std::unique_ptr<mirevan::QZEntityStorageService> storage_;
};
