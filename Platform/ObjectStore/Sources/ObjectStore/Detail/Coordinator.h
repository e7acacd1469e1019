#pragma once

#include <ObjectStore/Configuration.h>
#include <ObjectStore/Detail/Layout.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform::db::detail {

// The rows one commit touched (inserted, updated or deleted), by class name.
struct ChangeSet {
    std::unordered_map<std::string, std::unordered_set<std::int64_t>> rows;
};

// What the instances of one file in this process share: the checked layout, the writer's lock and
// the fan-out of commits to every instance and commit observer.
class Coordinator {
public:
    using Listener = std::function<void(const std::shared_ptr<const ChangeSet>&)>;

    // The coordinator of the configuration's file; the first one checks the file (deleting it when
    // the configuration allows and it does not match) and makes its tables.
    static std::shared_ptr<Coordinator> forConfiguration(const Configuration& configuration);

    const Configuration& configuration() const { return configuration_; }
    const Layout& layout() const { return layout_; }
    std::mutex& writeMutex() { return writeMutex_; }

    void addListener(const std::shared_ptr<Listener>& listener);
    void publish(const std::shared_ptr<const ChangeSet>& changes);

    explicit Coordinator(Configuration configuration);

private:
    void prepareFile();
    bool openMatchingFile();

    Configuration configuration_;
    // The file prepareFile checked (device and inode): one deleted and made again needs checking anew.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> file_;
    Layout layout_;
    std::mutex writeMutex_;
    std::mutex listenersMutex_;
    std::vector<std::weak_ptr<Listener>> listeners_;
};

}  // namespace platform::db::detail
