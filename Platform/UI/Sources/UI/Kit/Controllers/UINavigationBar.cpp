#include <UI/Kit/Controllers/UINavigationBar.h>

#include <Runtime/Guard.h>

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

constexpr double kItemSpacing = 8;
constexpr double kTranslucentAlpha = 0.85;
constexpr double kBlurRadius = 20;

// The default back indicator: a chevron pointing to the leading edge, tinted like a template.
UIImage chevron() {
    static const UIImage image = [] {
        gfx::Image canvas(13 * 3, 21 * 3, 3);
        gfx::Painter painter(canvas);
        gfx::Path path;
        path.moveTo({11, 2});
        path.lineTo({2.5, 10.5});
        path.lineTo({11, 19});
        painter.stroke(path, gfx::Paint(gfx::Color::black()),
                       gfx::StrokeStyle{3, gfx::StrokeStyle::Cap::round, gfx::StrokeStyle::Join::round, {}});
        return UIImage(std::move(canvas), UIImage::RenderingMode::alwaysTemplate);
    }();
    return image;
}

template <class T>
const T* attributeOf(const Attributes& attributes, const std::string& key) {
    auto it = attributes.find(key);
    return it == attributes.end() ? nullptr : std::get_if<T>(&it->second);
}

gfx::Size fittingSize(UIView& view) {
    gfx::Size size = view.intrinsicContentSize();
    if (size.width < 0 || size.height < 0) size = view.frame().size;
    return size;
}

}  // namespace

// The look of one top item: everything it shows, in a view that fills the bar.
struct UINavigationBar::Content {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UINavigationItem> item, back;
    std::shared_ptr<UIButton> backButton;
    std::shared_ptr<UIView> title;
    std::vector<std::pair<const UIBarButtonItem*, std::shared_ptr<UIView>>> left, right;
};

UINavigationBar::UINavigationBar(gfx::Rect frame)
    : UIView(frame), background_(std::make_shared<UIView>()), shadow_(std::make_shared<UIView>()) {
    background_->isUserInteractionEnabled = false;
    shadow_->isUserInteractionEnabled = false;
    addSubview(background_);
    addSubview(shadow_);
    updateAppearance();
}

gfx::Color UINavigationBar::titleColor() const {
    const Attributes& attributes =
        standardAppearance ? standardAppearance->titleTextAttributes : titleTextAttributes;
    if (auto* color = attributeOf<gfx::Color>(attributes, NSAttributedStringKey::foregroundColor))
        return *color;
    return barStyle == UIBarStyle::black ? gfx::Color::white() : gfx::Color::black();
}

void UINavigationBar::updateAppearance() {
    auto& node = *background_->layer().node();
    if (standardAppearance) {
        // The appearance object is the whole look: nothing of the separate properties shows through.
        const auto& look = *standardAppearance;
        background_->setBackgroundColor(look.backgroundColor);
        background_->layer().setContents(
            look.backgroundImage ? std::optional<gfx::Image>(look.backgroundImage->image()) : std::nullopt);
        if (look.blursBackground)
            node.backdropBlur = Node::BackdropBlur{kBlurRadius, std::nullopt};
        else
            node.backdropBlur.reset();
        shadow_->layer().setContents(look.shadowImage ? std::optional<gfx::Image>(look.shadowImage->image())
                                                      : std::nullopt);
        shadow_->setBackgroundColor(look.shadowImage ? std::nullopt : look.shadowColor);
        reloadItems();
        return;
    }
    if (backgroundImage) {
        background_->setBackgroundColor(std::nullopt);
        background_->layer().setContents(backgroundImage->image());
        node.backdropBlur.reset();
    } else {
        background_->layer().setContents(std::nullopt);
        gfx::Color color =
            barTintColor.value_or(barStyle == UIBarStyle::black ? gfx::Color::black() : gfx::Color::white());
        // A translucent bar lets the content under it show through a blur.
        if (isTranslucent && color.a > 0) {
            background_->setBackgroundColor(color.opacity(kTranslucentAlpha));
            node.backdropBlur = Node::BackdropBlur{kBlurRadius, std::nullopt};
        } else {
            background_->setBackgroundColor(color);
            node.backdropBlur.reset();
        }
    }
    if (shadowImage) {
        shadow_->setBackgroundColor(std::nullopt);
        shadow_->layer().setContents(shadowImage->image());
    } else {
        shadow_->layer().setContents(std::nullopt);
        shadow_->setBackgroundColor(gfx::Color::black().opacity(0.3));
    }
    reloadItems();
}

void UINavigationBar::tintColorDidChange() {
    reloadItems();
}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items) {
    items_ = std::move(items);
    reloadItems();
}

void UINavigationBar::reloadItems() {
    if (content_) content_->view->removeFromSuperview();
    content_ = makeContent(topItem(), backItem());
    if (content_) layoutContent(*content_);
}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items,
                               UIViewControllerTransitionCoordinator* coordinator, bool forward) {
    auto old = content_;
    auto oldItems = std::exchange(items_, std::move(items));
    content_ = makeContent(topItem(), backItem());
    if (content_) layoutContent(*content_);
    if (!coordinator || !old || !content_) {
        if (old) old->view->removeFromSuperview();
        return;
    }
    // The new title comes from the side the new screen comes from; the old one leaves the other way.
    double shift = bounds().width() / 2 * (forward ? 1 : -1);
    auto fresh = content_;
    gfx::Point titleAtRest = fresh->title ? fresh->title->center() : gfx::Point{};
    UIView::performWithoutAnimation([&] {
        fresh->view->setAlpha(0);
        if (fresh->title) fresh->title->setCenter({titleAtRest.x + shift, titleAtRest.y});
    });
    std::weak_ptr<UINavigationBar> weak = std::static_pointer_cast<UINavigationBar>(shared_from_this());
    coordinator->animateAlongsideTransition(
        [old, fresh, shift, titleAtRest](auto&) {
            old->view->setAlpha(0);
            if (old->title) old->title->setCenter({old->title->center().x - shift, old->title->center().y});
            fresh->view->setAlpha(1);
            if (fresh->title) fresh->title->setCenter(titleAtRest);
        },
        guard(weak, [old, fresh, oldItems](UINavigationBar& self, auto& context) {
            // A later change of items took over: what it shows stays.
            if (self.content_ != fresh) return old->view->removeFromSuperview();
            if (!context.isCancelled()) return old->view->removeFromSuperview();
            fresh->view->removeFromSuperview();
            self.items_ = oldItems;
            self.content_ = old;
            UIView::performWithoutAnimation([&] { old->view->setAlpha(1); });
            self.layoutContent(*old);
        }));
}

std::shared_ptr<UIView> UINavigationBar::makeItemView(const std::shared_ptr<UIBarButtonItem>& shared) {
    UIBarButtonItem& item = *shared;
    if (item.customView) return item.customView;
    auto button = std::make_shared<UIButton>(gfx::Rect{}, UIButton::ButtonType::system);
    gfx::Color tint = item.tintColor.value_or(tintColor());
    button->setTitleColor(tint);
    button->setTitleColor(tint.opacity(0.35), UIControlState::disabled);
    button->titleLabel()->setFont(gfx::Font::system(17, item.style == UIBarButtonItem::Style::done
                                                            ? gfx::FontWeight::semibold
                                                            : gfx::FontWeight::regular));
    if (item.image) button->setImage(*item.image);
    if (!item.title.empty()) button->setTitle(item.title);
    button->setEnabled(item.isEnabled);
    button->setTintColor(tint);
    button->setAccessibilityLabel(item.title.empty() ? item.imageName : item.title);
    // The button keeps its item: the navigation item may drop it while the button is still shown.
    button->addTarget(UIControlEvents::touchUpInside, [shared](UIControl&) {
        if (shared->action) shared->action();
    });
    button->sizeToFit();
    return button;
}

std::shared_ptr<UINavigationBar::Content> UINavigationBar::makeContent(
    const std::shared_ptr<UINavigationItem>& item, const std::shared_ptr<UINavigationItem>& back) {
    if (!item) return nullptr;
    auto content = std::make_shared<Content>();
    content->item = item;
    content->back = back;
    content->view = std::make_shared<UIView>(gfx::Rect{0, 0, bounds().width(), kHeight});
    content->view->autoresizingMask = UIViewAutoresizing::flexibleWidth;
    if (item->titleView) {
        content->title = item->titleView;
    } else {
        auto label = std::make_shared<UILabel>();
        label->setText(item->title);
        auto* font = attributeOf<gfx::Font>(
            standardAppearance ? standardAppearance->titleTextAttributes : titleTextAttributes,
            NSAttributedStringKey::font);
        label->setFont(font ? *font : gfx::Font::system(17, gfx::FontWeight::semibold));
        label->setTextColor(titleColor());
        label->setAccessibilityLabel(item->title);
        content->title = label;
    }
    content->view->addSubview(content->title);
    bool showsBack = back && !item->hidesBackButton &&
                     (item->leftBarButtonItems.empty() || item->leftItemsSupplementBackButton);
    if (showsBack) {
        auto button = std::make_shared<UIButton>(gfx::Rect{}, UIButton::ButtonType::system);
        std::string title = back->backBarButtonItem ? back->backBarButtonItem->title
                            : back->title.empty()   ? "Back"
                                                    : back->title;
        button->setImage(backIndicatorImage.value_or(chevron()));
        if (!title.empty()) button->setTitle(title);
        button->setTitleColor(tintColor());
        button->titleLabel()->setFont(gfx::Font::system(17));
        button->titleEdgeInsets = {0, 6, 0, -6};
        button->setAccessibilityLabel(title.empty() ? "Back" : title);
        button->addTarget(UIControlEvents::touchUpInside,
                          platform::guard(weak_from_this(), [](UIView& self, UIControl&) {
                              auto& bar = static_cast<UINavigationBar&>(self);
                              if (bar.onBack) bar.onBack();
                          }));
        button->sizeToFit();
        button->setFrame({{0, 0}, {button->frame().width() + 6, button->frame().height()}});
        content->backButton = button;
        content->view->addSubview(button);
    }
    for (auto& i : item->leftBarButtonItems)
        if (i) content->left.emplace_back(i.get(), makeItemView(i));
    for (auto& i : item->rightBarButtonItems)
        if (i) content->right.emplace_back(i.get(), makeItemView(i));
    for (auto* side : {&content->left, &content->right})
        for (auto& [i, v] : *side) content->view->addSubview(v);
    addSubview(content->view);
    return content;
}

void UINavigationBar::layoutContent(Content& content) {
    double width = bounds().width();
    content.view->setFrame({0, 0, width, kHeight});
    auto place = [](UIView& v, double x, gfx::Size size) {
        v.setFrame({x, (kHeight - size.height) / 2, size.width, size.height});
    };
    double left = kMargin;
    if (content.backButton) {
        place(*content.backButton, left, content.backButton->frame().size);
        left += content.backButton->frame().width() + kItemSpacing;
    }
    for (auto& [item, view] : content.left) {
        gfx::Size size = fittingSize(*view);
        place(*view, left, size);
        left += size.width + kItemSpacing;
    }
    // The first right item sits at the trailing edge.
    double right = width - kMargin;
    for (auto& [item, view] : content.right) {
        gfx::Size size = fittingSize(*view);
        place(*view, right - size.width, size);
        right -= size.width + kItemSpacing;
    }
    // The title is centred on the bar, pushed aside by the items and cut to the room between them.
    gfx::Size size = fittingSize(*content.title);
    size.width = std::min(size.width, std::max(0.0, right - left));
    size.height = std::min(size.height, kHeight);
    double x = std::clamp((width - size.width) / 2, left, std::max(left, right - size.width));
    place(*content.title, x, size);
}

void UINavigationBar::layoutSubviews() {
    UIView::layoutSubviews();
    // The background reaches up under the status bar; the hairline hangs below the bar.
    double above = frame().minY();
    background_->setFrame({0, -above, bounds().width(), kHeight + above});
    shadow_->setFrame({0, kHeight, bounds().width(), 0.5});
    if (content_) layoutContent(*content_);
}

UIButton* UINavigationBar::backButton() const {
    return content_ ? content_->backButton.get() : nullptr;
}

UIView* UINavigationBar::titleView() const {
    return content_ ? content_->title.get() : nullptr;
}

UIView* UINavigationBar::view(const UIBarButtonItem& item) const {
    if (!content_) return nullptr;
    for (auto* side : {&content_->left, &content_->right})
        for (auto& [i, v] : *side)
            if (i == &item) return v.get();
    return nullptr;
}

}  // namespace platform::ui
