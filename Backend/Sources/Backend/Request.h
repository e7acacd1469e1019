#pragma once

#include <map>
#include <optional>
#include <string>

namespace mirevan::backend {

// One HTTP request as the backend received it.
struct Request {
    std::string method;
    std::string target;                          // path and query as sent
    std::string path;                            // without the query
    std::string query;                           // without the '?'
    std::map<std::string, std::string> headers;  // names in lower case; repeated fields joined with ", "
    std::string body;

    // Case-insensitive header lookup.
    std::optional<std::string> header(std::string name) const;
};

}  // namespace mirevan::backend
