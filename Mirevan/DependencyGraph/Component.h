#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace mirevan {

// One node of the tree of components: a flow of the app (the process, a login, the main scene, a
// screen) that builds the objects of that flow and reads what it needs from its ancestors. A child
// holds its parent, so a component keeps its chain of ancestors alive; nothing a component builds
// holds it back unless a closure it made captures it.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The names of the component types from the root, joined by "->" after "^"; for logs and tests.
    const std::string& path() const { return path_; }

protected:
    // The root.
    explicit Component(std::string_view name) : path_("^->" + std::string(name)) {}
    Component(const Component& parent, std::string_view name)
        : path_(parent.path() + "->" + std::string(name)) {}

private:
    std::string path_;
};

// A component property kept for the life of its component: built on the first read, the same object
// on every later read. First reads may race (background tasks read the session's services): one of
// them builds, the others wait for that one instance.
template <class T>
class Scoped {
public:
    template <class Make>
    const std::shared_ptr<T>& get(Make&& make) const {
        std::call_once(once_, [&] { value_ = std::forward<Make>(make)(); });
        return value_;
    }

private:
    mutable std::once_flag once_;
    mutable std::shared_ptr<T> value_;
};

}  // namespace mirevan
