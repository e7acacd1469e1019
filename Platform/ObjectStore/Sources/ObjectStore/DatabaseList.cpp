#include <ObjectStore/DatabaseList.h>

#include <ObjectStore/Detail/DatabaseImpl.h>

namespace platform::db {

std::vector<std::shared_ptr<Object>>& ListBase::elements() const {
    if (pending_) {
        auto& impl = *source_->impl_;
        impl.checkThread();
        const auto& list = impl.layout.listTable(property_);
        const auto& target = impl.layout.table(*property_->target());
        std::vector<std::shared_ptr<Object>> loaded;
        for (const auto row : impl.listTargets(list, ownerRow_))
            if (auto element = impl.read(target, row)) loaded.push_back(std::move(element));
        elements_ = std::move(loaded);
        pending_ = false;
        source_.reset();
    }
    return elements_;
}

std::size_t ListBase::size() const {
    return elements().size();
}

void ListBase::clear() {
    elements().clear();
}

void ListBase::removeAt(std::size_t index) {
    auto& all = elements();
    if (index < all.size()) all.erase(all.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform::db
