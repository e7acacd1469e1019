#pragma once

#include <string>
#include <vector>

namespace mirevan {

// A mail for the composer to open with.
struct MailModel {
    std::string subject;
    std::string body;
    std::vector<std::string> recipients;

    bool operator==(const MailModel&) const = default;
};

}  // namespace mirevan
