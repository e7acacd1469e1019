#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace mirevan {

// The text of a log entry, not yet built: a non-owning reference to a callable that returns it.
// Only a handler that accepts the entry calls it, so rejected entries never build their text.
// It refers to the caller's temporaries and is valid only during the logging call.
class LogMessage {
public:
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, LogMessage> && std::is_invocable_v<const F&> &&
             std::is_convertible_v<std::invoke_result_t<const F&>, std::string>)
        LogMessage(const F& build)  // NOLINT(google-explicit-constructor)
        : object_(&build),
          call_([](const void* object) -> std::string { return (*static_cast<const F*>(object))(); }) {}

    // Texts that already exist need no building.
    LogMessage(const char* text)  // NOLINT(google-explicit-constructor)
        : object_(text),
          call_([](const void* object) -> std::string { return static_cast<const char*>(object); }) {}
    LogMessage(const std::string& text)  // NOLINT(google-explicit-constructor)
        : object_(&text),
          call_([](const void* object) -> std::string { return *static_cast<const std::string*>(object); }) {}

    std::string operator()() const { return call_(object_); }

private:
    const void* object_;
    std::string (*call_)(const void*);
};

}  // namespace mirevan
