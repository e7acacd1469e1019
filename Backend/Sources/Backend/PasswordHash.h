#pragma once

#include <cstddef>
#include <string>

namespace mirevan::backend {

// How much work an argon2id password hash costs. The program uses the interactive cost; tests may
// use the minimum, which keeps them fast and is still the same algorithm and format.
struct PasswordCost {
    unsigned long long operations = 0;
    std::size_t memory = 0;

    static PasswordCost interactive();
    static PasswordCost minimum();
};

// The argon2id hash of `password` in its self-describing text form (salt and cost included).
std::string hashPassword(const std::string& password, PasswordCost cost);
// Whether `password` is the one `hash` was made from; false for an empty or malformed hash.
bool passwordMatches(const std::string& hash, const std::string& password);

}  // namespace mirevan::backend
