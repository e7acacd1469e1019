#pragma once

#include <Runtime/Task.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace platform {
class UserDefaults;
}

namespace mirevan {

// The versioned migrations of the app's stored data. The version reached is kept in the app's
// defaults ("migrationVersion"); each launch runs the steps after it, in order, and records each
// version as soon as its step is done.
class MigrationService {
public:
    static constexpr int kCurrentVersion = 6;
    using Step = std::function<void()>;
    using Steps = std::map<int, Step>;

    // The instance over the app's defaults storage, with the standard steps.
    static MigrationService& shared();

    MigrationService(std::shared_ptr<platform::UserDefaults> appDefaults, Steps steps);

    // The standard steps: 3 rewrites the values of the app's defaults suites into their JSON form,
    // 4 removes the legacy screenshots in `caches`, 5 removes the stored bot image states, 6 runs
    // `clearLibrary`.
    static Steps standardSteps(std::filesystem::path caches, std::function<void()> clearLibrary);

    // Runs every step after the stored version, up to kCurrentVersion. A step that throws is logged
    // and stops the run there, so that it is tried again at the next launch.
    platform::Task<void> migrate();
    // The same, at once on the calling thread.
    void migrateNow();

    // The stored version; 0 when none is stored.
    int migrationVersion() const;

    // The steps themselves.
    static void rewriteDefaultsAsJSON(platform::UserDefaults& defaults);
    static void removeLegacyScreenshots(const std::filesystem::path& caches);
    static void removeBotImageStates(platform::UserDefaults& personalDefaults);
    // Deletes the stored journey library (library, tracks, every mission but the spotlight's) in one
    // write on the calling thread's database.
    static void clearStoredLibrary();

private:
    std::shared_ptr<platform::UserDefaults> appDefaults_;
    Steps steps_;
};

}  // namespace mirevan
