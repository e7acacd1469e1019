#pragma once

#include <UI/Kit/UIView.h>

#include <memory>

namespace mirevan {

// A view that hosts one content view filling it, so a content class can sit wherever a view goes.
// It reports no intrinsic size (it takes what its layout gives) unless asked to report the content's.
template <class Content>
class BridgeContainerView : public platform::ui::UIView {
public:
    explicit BridgeContainerView(platform::gfx::Rect frame = {})
        : UIView(frame), content_(std::make_shared<Content>()) {
        content_->setFrame(bounds());
        addSubview(content_);
    }

    Content& content() const { return *content_; }
    const std::shared_ptr<Content>& contentView() const { return content_; }

    bool preserveIntrinsicContentSize = false;

    platform::gfx::Size intrinsicContentSize() const override {
        if (preserveIntrinsicContentSize) return content_->intrinsicContentSize();
        return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    }

    void layoutSubviews() override {
        UIView::layoutSubviews();
        content_->setFrame(bounds());
    }

private:
    std::shared_ptr<Content> content_;
};

}  // namespace mirevan
