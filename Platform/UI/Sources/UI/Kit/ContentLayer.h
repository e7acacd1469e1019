#pragma once

#include <UI/Kit/CALayer.h>

namespace platform::ui {

// A layer that draws a node content of its own (a label's text, an image view's image) instead of
// a contents image.
class ContentLayer : public CALayer {
public:
    void setNodeContent(NodeContent content) {
        content_ = std::move(content);
        didChange();
    }
    const NodeContent& nodeContent() const { return content_; }

protected:
    std::shared_ptr<CALayer> clone() const override { return std::make_shared<ContentLayer>(*this); }
    void writeContent(Node& node) const override {
        if (std::holds_alternative<std::monostate>(content_))
            CALayer::writeContent(node);
        else
            node.content = content_;
    }

private:
    NodeContent content_;
};

}  // namespace platform::ui
