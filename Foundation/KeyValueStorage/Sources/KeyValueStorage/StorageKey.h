#pragma once

#include <string>

namespace mirevan {

// The name of one value in a KeyValueStoring, typed by the value it holds.
template <class Value>
struct StorageKey {
    std::string name;
};

}  // namespace mirevan
