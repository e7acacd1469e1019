#pragma once

#include <ObjectStore/ColumnTraits.h>
#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>

#include <memory>
#include <string>
#include <type_traits>

namespace platform::db {

class ObjectSchema;

namespace detail {

struct MemberAccess {
    virtual ~MemberAccess() = default;
    virtual Value get(const Object&) const { return {}; }
    virtual void set(Object&, Value&&) const {}
    virtual LinkBase* link(Object&) const { return nullptr; }
    virtual ListBase* list(Object&) const { return nullptr; }
};

template <class T, class M>
struct ScalarAccess final : MemberAccess {
    explicit ScalarAccess(M T::*member) : member(member) {}
    Value get(const Object& object) const override {
        return ColumnTraits<M>::toValue(static_cast<const T&>(object).*member);
    }
    void set(Object& object, Value&& value) const override {
        static_cast<T&>(object).*member = ColumnTraits<M>::fromValue(std::move(value));
    }
    M T::*member;
};

template <class T, class M>
struct LinkAccess final : MemberAccess {
    explicit LinkAccess(M T::*member) : member(member) {}
    LinkBase* link(Object& object) const override { return &(static_cast<T&>(object).*member); }
    M T::*member;
};

template <class T, class M>
struct ListAccess final : MemberAccess {
    explicit ListAccess(M T::*member) : member(member) {}
    ListBase* list(Object& object) const override { return &(static_cast<T&>(object).*member); }
    M T::*member;
};

}  // namespace detail

// One stored property of a class: its name (also its column and its key in predicates), its type,
// and how to reach the member. Made from a member pointer: {"date", &Message::date}.
class Property {
public:
    template <class T, class M>
    requires std::is_base_of_v<Object, T> Property(std::string name, M T::*member) : name_(std::move(name)) {
        if constexpr (std::is_base_of_v<LinkBase, M>) {
            type_ = PropertyType::link;
            optional_ = true;
            target_ = &M::Target::schema;
            access_ = std::make_shared<detail::LinkAccess<T, M>>(member);
        } else if constexpr (std::is_base_of_v<ListBase, M>) {
            type_ = PropertyType::list;
            target_ = &M::Target::schema;
            access_ = std::make_shared<detail::ListAccess<T, M>>(member);
        } else {
            type_ = ColumnTraits<M>::type;
            optional_ = ColumnTraits<M>::optional;
            access_ = std::make_shared<detail::ScalarAccess<T, M>>(member);
        }
    }

    const std::string& name() const { return name_; }
    PropertyType type() const { return type_; }
    bool isOptional() const { return optional_; }
    bool isLink() const { return type_ == PropertyType::link; }
    bool isList() const { return type_ == PropertyType::list; }
    // The class a link or list points to; null for other properties.
    const ObjectSchema* target() const { return target_ ? &target_() : nullptr; }

    Value get(const Object& object) const { return access_->get(object); }
    void set(Object& object, Value&& value) const { access_->set(object, std::move(value)); }
    LinkBase& link(Object& object) const { return *access_->link(object); }
    const LinkBase& link(const Object& object) const { return *access_->link(const_cast<Object&>(object)); }
    ListBase& list(Object& object) const { return *access_->list(object); }
    const ListBase& list(const Object& object) const { return *access_->list(const_cast<Object&>(object)); }

private:
    std::string name_;
    PropertyType type_ = PropertyType::integer;
    bool optional_ = false;
    const ObjectSchema& (*target_)() = nullptr;
    std::shared_ptr<const detail::MemberAccess> access_;
};

}  // namespace platform::db
