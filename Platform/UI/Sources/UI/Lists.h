#pragma once

#include <UI/Primitive.h>

#include <initializer_list>

namespace platform::ui {

// Nothing: takes no space and draws nothing.
struct EmptyView final : Primitive {
    bool isList() const override { return true; }
    friend bool operator==(const EmptyView&, const EmptyView&) { return true; }
};

// Several views placed directly into the enclosing container.
class Group final : public Primitive {
public:
    Group(std::initializer_list<AnyView> views) : views_(views) {}
    explicit Group(std::vector<AnyView> views) : views_(std::move(views)) {}
    void children(std::vector<AnyView>& out) const override {
        out.insert(out.end(), views_.begin(), views_.end());
    }
    bool isList() const override { return true; }

private:
    std::vector<AnyView> views_;
};

// One view per element of a collection, identified by the element's id: a view keeps its state
// while its id stays, wherever it moves in the collection.
class ForEach final : public Primitive {
public:
    template <class Collection, class IdOf, class Make>
    ForEach(const Collection& items, IdOf idOf, Make make) {
        for (const auto& item : items) {
            ids_.emplace_back(idOf(item));
            views_.emplace_back(make(item));
        }
    }
    // Elements that are their own ids (numbers, strings).
    template <class Collection, class Make>
    ForEach(const Collection& items, Make make)
        : ForEach(
              items, [](const auto& x) { return x; }, std::move(make)) {}

    void children(std::vector<AnyView>& out) const override {
        out.insert(out.end(), views_.begin(), views_.end());
    }
    bool isList() const override { return true; }
    std::optional<std::vector<ViewId>> childIds() const override { return ids_; }
    std::size_t count() const { return views_.size(); }

private:
    std::vector<ViewId> ids_;
    std::vector<AnyView> views_;
};

// One of two views by a condition; each branch has its own identity, so switching branches drops the
// other branch's state.
class Conditional final : public Primitive {
public:
    Conditional(bool condition, AnyView whenTrue, AnyView whenFalse)
        : condition_(condition), chosen_(condition ? std::move(whenTrue) : std::move(whenFalse)) {}
    void children(std::vector<AnyView>& out) const override { out.push_back(chosen_); }
    std::optional<std::vector<ViewId>> childIds() const override {
        return std::vector<ViewId>{ViewId(condition_)};
    }
    bool isList() const override { return true; }

private:
    bool condition_;
    AnyView chosen_;
};

// A view shown only when `condition` holds (an `if` without `else`).
AnyView when(bool condition, AnyView view);
AnyView ifElse(bool condition, AnyView whenTrue, AnyView whenFalse);
// A view shown only when the optional holds a value.
template <class T, class Make>
AnyView ifLet(const std::optional<T>& value, Make make) {
    return value ? when(true, make(*value)) : when(false, EmptyView{});
}

}  // namespace platform::ui
