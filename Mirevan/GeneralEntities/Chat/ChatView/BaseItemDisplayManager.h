#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemDisplayManager.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

#include <UI/Collection/UICollectionView.h>
#include <UI/Kit/Layout/ViewLayout.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace mirevan::Chat {

// The key of a measured height: the row's width and its item's layout hash.
struct LayoutContext {
    double containerWidth = 0;
    std::size_t itemLayoutHash = 0;
    friend bool operator==(const LayoutContext&, const LayoutContext&) = default;
};
struct LayoutContextHash {
    std::size_t operator()(const LayoutContext& c) const noexcept {
        return std::hash<double>()(c.containerWidth) ^ (c.itemLayoutHash * 0x9e3779b97f4a7c15ull);
    }
};

// The display manager of rows of one model type shown in cells of one class: it dequeues cells under
// the class's reuse identifier, fills them through `fill(cell, model)`, and measures rows in a
// sizing cell shared by every manager of the class, keeping the last height per width and layout hash.
template <class Model, class CellType>
class BaseItemDisplayManager : public ChatItemDisplayManager {
public:
    BaseItemDisplayManager(ChatItemPtr item, std::shared_ptr<CellType> sizingCell)
        : item_(std::move(item)), sizingCell_(std::move(sizingCell)) {}

    static void registerCell(platform::ui::UICollectionView& collectionView) {
        collectionView.registerCell<CellType>(CellType::reuseIdentifier());
    }

    std::shared_ptr<Cell> cell(platform::ui::UICollectionView& collectionView,
                               platform::ui::IndexPath indexPath) override {
        auto cell = std::static_pointer_cast<CellType>(
            collectionView.dequeueReusableCell(CellType::reuseIdentifier(), indexPath));
        configureCell(*cell, false);
        return cell;
    }
    void update(const ChatItemPtr& item) override { item_ = item; }
    bool hasSameLayout(const ChatItemProtocol& item) const override {
        const auto mine = item_->layoutHash();
        const auto theirs = item.layoutHash();
        return mine && theirs && *mine == *theirs;
    }
    void configure(Cell& cell, const ChatItemPtr& item) override {
        auto* typed = dynamic_cast<CellType*>(&cell);
        const auto* model = chatItemModel<Model>(item);
        if (!typed || !model) return;
        fill(*typed, *model);
        item_ = item;
    }
    double height(platform::gfx::Size fitting) override {
        const auto key = layoutContext(fitting.width);
        if (key)
            if (auto cached = heightCache_.find(*key); cached != heightCache_.end()) return cached->second;
        sizingCell_->setFrame({0, 0, fitting.width, fitting.height});
        auto& content = sizingCell_->contentView();
        content.setFrame({0, 0, fitting.width, fitting.height});
        configureCell(*sizingCell_, true);
        const double height =
            platform::ui::systemLayoutSizeFitting(content, fitting, platform::ui::LayoutPriority::required,
                                                  platform::ui::LayoutPriority::fittingSizeLevel)
                .height;
        heightCache_.clear();
        if (key) heightCache_[*key] = height;
        return height;
    }
    const ChatItemPtr& item() const override { return item_; }
    const Model& model() const { return *chatItemModel<Model>(item_); }

protected:
    // Fills `cell` with the held item; `isSizing` for the off-screen cell that only measures.
    virtual void prepare(CellType& cell, bool isSizing) {
        (void)isSizing;
        fill(cell, model());
    }
    // Fills `cell` with `model`.
    virtual void fill(CellType& cell, const Model& model) = 0;

    // The key of the row's measured height at a width; none measures on every call.
    virtual std::optional<LayoutContext> layoutContext(double containerWidth) const {
        const auto hash = item_->layoutHash();
        if (!hash) return std::nullopt;
        return LayoutContext{containerWidth, *hash};
    }

private:
    void configureCell(CellType& cell, bool isSizing) { prepare(cell, isSizing); }

    ChatItemPtr item_;
    std::shared_ptr<CellType> sizingCell_;
    std::unordered_map<LayoutContext, double, LayoutContextHash> heightCache_;
};

}  // namespace mirevan::Chat
