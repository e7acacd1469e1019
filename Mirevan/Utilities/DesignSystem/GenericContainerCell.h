#pragma once

#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

#include <concepts>
#include <memory>

namespace mirevan {

// A collection cell that shows one self-contained widget view, made on first use with its plain
// constructor and pinned to the cell's content view inside `contentInsets`. Owners set the insets
// after dequeuing and call `updateContentConstraints()`, which updates the same four constraints.
template <std::derived_from<platform::ui::UIView> Content>
class GenericContainerCell : public platform::ui::UICollectionViewCell {
public:
    GenericContainerCell() { setupContent(); }

    virtual const std::shared_ptr<Content>& content() {
        if (!content_) content_ = std::make_shared<Content>();
        return content_;
    }
    platform::gfx::EdgeInsets contentInsets;

    virtual void updateContentConstraints() {
        const auto insets = contentInsets;
        platform::ui::updateConstraints(*content(), [&](platform::ui::ConstraintMaker& make) {
            make.top().equalToSuperview().offset(insets.top);
            make.left().equalToSuperview().offset(insets.leading);
            make.bottom().equalToSuperview().offset(-insets.bottom);
            make.right().equalToSuperview().offset(-insets.trailing);
        });
    }

protected:
    virtual void setupContent() {
        contentView().addSubview(content());
        updateContentConstraints();
    }

private:
    std::shared_ptr<Content> content_;
};

}  // namespace mirevan
