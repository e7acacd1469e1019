#include <Mirevan/Utilities/DesignSystem/WebImageView.h>

#include <Mirevan/Utilities/DesignSystem/ShimmerView.h>

#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr double kShimmerFadeDuration = 0.2;

}  // namespace

WebImageView::WebImageView(ImageLoad imageLoader, gfx::Rect frame)
    : UIImageView(frame), imageLoader_(std::move(imageLoader)) {}

void WebImageView::load(const platform::URL& url, bool showsLoading) {
    imageURL_ = url;
    setImage(std::nullopt);
    imageLoader_(url,
                 platform::guard(weak_from_this(), [url](ui::UIView& self, std::optional<ui::UIImage> image) {
                     static_cast<WebImageView&>(self).answered(url, std::move(image));
                 }));
    // An answer from memory may have come during the call.
    if (!image() && showsLoading) setLoadingVisible(true, true);
}

void WebImageView::answered(const platform::URL& url, std::optional<ui::UIImage> image) {
    if (!imageURL_ || *imageURL_ != url) return;  // a newer load owns the view
    if (image) setImage(std::move(image));
    // A failure ends the wait too: the shimmer never runs on for an answer that will not come.
    setLoadingVisible(false, true);
}

void WebImageView::setLoadingVisible(bool visible, bool animated) {
    if (!visible && !loadingView_) return;
    if (!loadingView_) {
        loadingView_ = std::make_shared<ShimmerView>();
        addSubview(loadingView_);
        ui::makeConstraints(*loadingView_,
                            [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
        loadingView_->setAlpha(0);
        layoutIfNeeded();
    }
    const double alpha = visible ? 1 : 0;
    if (animated) {
        UIView::animate(kShimmerFadeDuration, [shimmer = std::weak_ptr(loadingView_), alpha] {
            if (auto view = shimmer.lock()) view->setAlpha(alpha);
        });
    } else {
        loadingView_->setAlpha(alpha);
    }
    if (visible)
        loadingView_->start();
    else
        loadingView_->stop();
}

}  // namespace mirevan
