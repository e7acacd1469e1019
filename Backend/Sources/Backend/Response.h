#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mirevan::backend {

// What a handler answers. Besides a normal answer it can hold the exchange open without ever
// answering (`stall`, for time-out tests) or close the connection without a word (`drop`).
struct Response {
    enum class Kind { answer, stall, drop };

    Kind kind = Kind::answer;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    static Response json(int status, std::string body);
    static Response text(int status, std::string body);
    static Response empty(int status);
    static Response stall();
    static Response drop();

    Response& header(std::string name, std::string value);
};

}  // namespace mirevan::backend
