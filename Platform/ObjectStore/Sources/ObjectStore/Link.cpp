#include <ObjectStore/Link.h>

#include <ObjectStore/DatabaseInstance.h>

namespace platform::db {

std::shared_ptr<Object> LinkBase::resolve(const ObjectSchema& target) const {
    if (!value_ && rowId_ != 0 && source_) {
        value_ = source_->objectAtRow(target, rowId_);
        source_.reset();
        if (!value_) rowId_ = 0;
    }
    return value_;
}

void LinkBase::assign(std::shared_ptr<Object> value) {
    value_ = std::move(value);
    rowId_ = 0;
    source_.reset();
}

}  // namespace platform::db
