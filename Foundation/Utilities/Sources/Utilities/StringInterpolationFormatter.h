#pragma once

#include <Runtime/Error.h>
#include <Runtime/Task.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace mirevan {

// Fills placeholders found by a regular expression (ICU syntax), such as "{botname}", with values
// from asynchronous resolvers. A placeholder is the whole text of a match, delimiters included.
// Resolved values are remembered for the life of the formatter; a resolver that failed is asked
// again next time. Calls may interleave while a resolver is awaited.
class StringInterpolationFormatter {
public:
    using Resolver = std::function<platform::Task<std::string>()>;

    class FormatError : public platform::Error {
    public:
        static FormatError unknownKey(std::string key) { return FormatError(std::move(key)); }
        const std::string& key() const { return key_; }

    private:
        explicit FormatError(std::string key)
            : platform::Error("unknownKey(" + key + ")"), key_(std::move(key)) {}
        std::string key_;
    };

    StringInterpolationFormatter(std::string keyPattern, std::map<std::string, Resolver> resolvers);

    // The text with every placeholder replaced. Fails with the pattern's compile error, with
    // FormatError::unknownKey for a placeholder without resolver (nothing is replaced then), or
    // with a resolver's error.
    platform::Task<std::string> format(std::string text) const { return run(state_, std::move(text)); }

private:
    struct State {
        std::string keyPattern;
        std::map<std::string, Resolver> resolvers;
        std::mutex mutex;
        std::map<std::string, std::string> resolveCache;
    };

    static platform::Task<std::string> run(std::shared_ptr<State> state, std::string text);

    std::shared_ptr<State> state_;
};

}  // namespace mirevan
