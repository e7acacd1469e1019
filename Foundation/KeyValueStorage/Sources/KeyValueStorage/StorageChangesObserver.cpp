#include "KeyValueStorage/StorageChangesObserver.h"

#include <Reactive/PassthroughSubject.h>
#include <vector>

namespace mirevan {

using Subject = platform::PassthroughSubject<std::optional<platform::Data>>;

struct StorageChangesObserver::Subjects {
    std::map<std::string, Subject, std::less<>> byKey;
};

std::shared_ptr<StorageChangesObserver> StorageChangesObserver::shared(std::string_view storageNamespace) {
    static std::mutex registryMutex;
    static std::map<std::string, std::weak_ptr<StorageChangesObserver>, std::less<>> registry;
    std::lock_guard lock(registryMutex);
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = registry[std::string(storageNamespace)];
    auto observer = slot.lock();
    if (!observer) {
        observer = std::make_shared<StorageChangesObserver>();
        slot = observer;
    }
    return observer;
}

StorageChangesObserver::StorageChangesObserver() : subjects_(std::make_unique<Subjects>()) {}

StorageChangesObserver::~StorageChangesObserver() = default;

platform::AnyPublisher<std::optional<platform::Data>> StorageChangesObserver::changes(
    const std::string& key) {
    std::lock_guard lock(mutex_);
    return subjects_->byKey[key];
}

void StorageChangesObserver::didChange(const std::string& key, const std::optional<platform::Data>& value) {
    std::optional<Subject> subject;
    {
        std::lock_guard lock(mutex_);
        auto found = subjects_->byKey.find(key);
        if (found == subjects_->byKey.end()) return;
        subject = found->second;
    }
    subject->send(value);  // outside the lock: a subscriber may read or write the storage
}

void StorageChangesObserver::didRemoveAll() {
    std::vector<Subject> subjects;
    {
        std::lock_guard lock(mutex_);
        for (auto& [key, subject] : subjects_->byKey) subjects.push_back(subject);
    }
    for (auto& subject : subjects) subject.send(std::nullopt);
}

}  // namespace mirevan
