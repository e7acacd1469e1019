#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::db {

class ObjectSchema;

struct Configuration {
    std::filesystem::path path;
    // Raise it with every change of the stored classes.
    std::uint64_t schemaVersion = 0;
    // When the stored schema or version differs from this one, or the file is not a database the
    // store can open, delete the file and start empty instead of failing.
    bool deleteIfMigrationNeeded = false;
    // The stored classes; the classes they link to are added on their own.
    std::vector<const ObjectSchema*> classes;

    // The configuration DatabaseInstance::defaultInstance() opens. Set it once at start-up.
    static Configuration defaultConfiguration();
    static void setDefaultConfiguration(Configuration configuration);
};

}  // namespace platform::db
