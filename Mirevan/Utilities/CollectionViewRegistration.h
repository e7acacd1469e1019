#pragma once

#include <UI/Collection/IndexPath.h>
#include <UI/Collection/UICollectionView.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace mirevan {

// The name a class is registered and dequeued under: its own name, without the namespaces and
// enclosing types around it.
std::string className(const std::type_info& type);

template <class T>
std::string className() {
    return className(typeid(T));
}

// Stops the app: a cell of another class was registered under the identifier, a programming error.
[[noreturn]] void dequeuedCellOfAnotherClass(const std::string& identifier, platform::ui::IndexPath indexPath,
                                             const std::string& requestedType);

template <class Cell>
void registerCell(platform::ui::UICollectionView& collectionView) {
    collectionView.registerCell<Cell>(className<Cell>());
}

// A cell of exactly the class asked for.
template <class Cell>
std::shared_ptr<Cell> dequeueCell(platform::ui::UICollectionView& collectionView,
                                  platform::ui::IndexPath indexPath) {
    const auto identifier = className<Cell>();
    auto cell = collectionView.dequeueReusableCell(identifier, indexPath);
    if (!cell || typeid(*cell) != typeid(Cell))
        dequeuedCellOfAnotherClass(identifier, indexPath, className<Cell>());
    return std::static_pointer_cast<Cell>(cell);
}

}  // namespace mirevan
