#pragma once

#include <concepts>
#include <string>

namespace mirevan {

// The model of one tab of a custom tab bar. It names its tab through `tabTitle(model)`, a function
// found next to the model's type, so that enumerations can be tab models too.
template <class Model>
concept CustomTabBarItemModel = std::equality_comparable<Model> && requires(const Model& model) {
    { tabTitle(model) } -> std::convertible_to<std::string>;
};

}  // namespace mirevan
