#pragma once

#include <UI/Kit/Controllers/UINavigationBarAppearance.h>
#include <UI/Kit/Controllers/UIViewControllerTransitioning.h>
#include <UI/Kit/NSAttributedString.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// A button of a navigation bar: a title or an image, or a custom view, and what a tap does.
struct UIBarButtonItem {
    enum class Style { plain, done };
    std::string title;
    std::string imageName;  // names the image where the app looks it up; `image` is what is drawn
    std::optional<UIImage> image;
    std::shared_ptr<UIView> customView;
    std::function<void()> action;
    bool isEnabled = true;
    Style style = Style::plain;
    std::optional<gfx::Color> tintColor;  // the bar's tint when unset
};

// What a controller shows in the navigation bar while it is on top.
class UINavigationItem {
public:
    std::string title;
    std::shared_ptr<UIView> titleView;
    std::vector<std::shared_ptr<UIBarButtonItem>> leftBarButtonItems, rightBarButtonItems;
    // What the back button shows while the next controller is on top (its title by default).
    std::shared_ptr<UIBarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;
    // Left items go beside the back button instead of replacing it.
    bool leftItemsSupplementBackButton = false;
};

enum class UIBarStyle { defaultStyle, black };

// The bar at the top of a navigation controller. It draws its background (an image, or the bar
// tint, translucent with a blur behind it, or opaque) reaching up under the status bar, a hairline
// shadow, and the top item: its title (or title view) centred, a back button with the previous
// item's back title and the back indicator (unless hidden or replaced by left items), and left and
// right bar button items as buttons that run their actions. Changing items with a transition
// coordinator moves the old and new looks along the transition (and puts the old one back when
// it is cancelled).
class UINavigationBar : public UIView {
public:
    static constexpr double kHeight = 44;
    static constexpr double kMargin = 8;
    explicit UINavigationBar(gfx::Rect frame = {});

    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    std::shared_ptr<UINavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    std::shared_ptr<UINavigationItem> backItem() const {
        return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
    }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items);
    // With a coordinator the change follows its transition: `forward` for a push, else a pop.
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items,
                  UIViewControllerTransitionCoordinator* coordinator, bool forward);
    // Redraws the top item after its fields changed.
    void reloadItems();
    // The back button was tapped.
    std::function<void()> onBack;

    // --- look (call updateAppearance() after changing several)
    UIBarStyle barStyle = UIBarStyle::defaultStyle;
    bool isTranslucent = true;
    std::optional<gfx::Color> barTintColor;
    // The title's font and colour (NSAttributedStringKey::font and foregroundColor).
    Attributes titleTextAttributes;
    std::optional<UIImage> backgroundImage, shadowImage;
    std::optional<UIImage> backIndicatorImage;
    // A whole look: while set, the bar draws its background, hairline and title from it. The
    // scroll-edge look is for a bar whose content sits at its top edge (the standard one stands in
    // while none is given).
    std::optional<UINavigationBarAppearance> standardAppearance, scrollEdgeAppearance, compactAppearance;
    void updateAppearance();
    void tintColorDidChange() override;

    // --- what is drawn now (for the owner and for tests)
    UIView& backgroundView() const { return *background_; }
    UIView& shadowView() const { return *shadow_; }
    UIButton* backButton() const;
    UIView* titleView() const;
    // The view drawing an item of the top item, if shown.
    UIView* view(const UIBarButtonItem& item) const;

    void layoutSubviews() override;

private:
    struct Content;
    std::shared_ptr<Content> makeContent(const std::shared_ptr<UINavigationItem>& item,
                                         const std::shared_ptr<UINavigationItem>& back);
    void layoutContent(Content& content);
    std::shared_ptr<UIView> makeItemView(const std::shared_ptr<UIBarButtonItem>& item);
    gfx::Color titleColor() const;

    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::shared_ptr<UIView> background_, shadow_;
    std::shared_ptr<Content> content_;
};

}  // namespace platform::ui
