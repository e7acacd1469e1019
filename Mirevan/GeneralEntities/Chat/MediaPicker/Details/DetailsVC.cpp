#include <Mirevan/GeneralEntities/Chat/MediaPicker/Details/DetailsVC.h>

#include <Mirevan/GeneralEntities/Chat/SendContentButton.h>
#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>
#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Hosting.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIActivityViewController.h>

namespace mirevan::MediaPicker {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

DetailsVC& detailsOf(ui::UIViewController& controller) {
    return static_cast<DetailsVC&>(controller);
}

// The share sheet as a screen of its own: it keeps the sheet alive while shown and goes when the
// sheet finishes, whichever way.
class DetailsShareSheetVC final : public ui::UIViewController {
public:
    explicit DetailsShareSheetVC(std::shared_ptr<ui::UIActivityViewController> activity)
        : activity_(std::move(activity)) {}

    void loadView() override { setView(std::make_shared<ui::UIHostingView>(activity_->view())); }
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(gfx::Color::white());
        activity_->completionWithItemsHandler = platform::guard(
            weak_from_this(), [](ui::UIViewController& self, auto&&...) { self.dismiss(true); });
    }

private:
    std::shared_ptr<ui::UIActivityViewController> activity_;
};

}  // namespace

DetailsVC::DetailsVC(Mode mode, std::shared_ptr<MediaPickerDetailContentProvider> contentProvider)
    : mode_(mode),
      contentProvider_(std::move(contentProvider)),
      imageView_(std::make_shared<ui::UIImageView>()) {
    imageView_->setContentMode(ui::UIViewContentMode::scaleAspectFit);
}

DetailsVC::~DetailsVC() {
    if (imageObserver_) imageObserver_->dispose();
}

const std::shared_ptr<BlurredCloseButton>& DetailsVC::closeButton() {
    if (!closeButton_) {
        closeButton_ = std::make_shared<BlurredCloseButton>(BlurStyle::defaultStyle());
        closeButton_->isExclusiveTouch = true;
        closeButton_->hitTestInsets = gfx::EdgeInsets::all(-10);
        ActionKit::addTapHandler(
            closeButton_, platform::guard(weak_from_this(),
                                          [](ui::UIViewController& self) { detailsOf(self).close(false); }));
    }
    return closeButton_;
}

const std::shared_ptr<Chat::SendContentButton>& DetailsVC::sendButton() {
    if (!sendButton_)
        sendButton_ = Chat::SendContentButton::make(
            true, false, platform::guard(weak_from_this(), [](ui::UIViewController& self) {
                detailsOf(self).close(true);
            }));
    return sendButton_;
}

const std::shared_ptr<ui::UIView>& DetailsVC::shareButton() {
    if (!shareButton_) {
        shareButton_ = std::make_shared<ui::UIView>();
        auto button = std::make_shared<BlurredButton>(BlurStyle::defaultStyle(), gfx::Rect{});
        button->setImage(ui::UIImage::named("chat_share_image", commonAssets()));
        button->roundCorners = true;
        button->setClipsToBounds(true);
        button->isExclusiveTouch = true;
        button->hitTestInsets = gfx::EdgeInsets::all(-5);
        button->setAccessibilityIdentifier("mediaDetails.share");
        ActionKit::addTapHandler(button, platform::guard(weak_from_this(), [](ui::UIViewController& self) {
                                     detailsOf(self).shareImage();
                                 }));
        shareButton_->addSubview(button);
        ui::makeConstraints(*shareButton_, [](ui::ConstraintMaker& make) {
            make.size().equalTo(gfx::Size{50, 50});
        });
        ui::makeConstraints(*button, [](ui::ConstraintMaker& make) {
            make.center().equalToSuperview();
            make.size().equalTo(gfx::Size{34, 34});
        });
    }
    return shareButton_;
}

void DetailsVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupViews();
}

void DetailsVC::setupViews() {
    auto& root = *view();
    // With a zoom, the transition paints the background as the picture flies.
    if (!transitionController) root.setBackgroundColor(gfx::Color::black());

    root.addSubview(imageView_);
    ui::makeConstraints(*imageView_, [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });

    root.addSubview(closeButton());
    closeButton_->setAccessibilityIdentifier("mediaDetails.close");
    ui::makeConstraints(*closeButton_, [&root](ui::ConstraintMaker& make) {
        make.top().equalTo(ui::safeAreaLayoutGuide(root)).offset(16);
        make.right().equalToSuperview().offset(-15);
    });

    buttonsStack_ = std::make_shared<ui::UIStackView>();
    buttonsStack_->setAxis(ui::Axis::horizontal);
    buttonsStack_->setAlignment(ui::UIStackView::Alignment::center);
    buttonsStack_->setSpacing(8);
    root.addSubview(buttonsStack_);
    ui::makeConstraints(*buttonsStack_, [&root](ui::ConstraintMaker& make) {
        make.right().equalToSuperview().offset(-15);
        make.bottom().equalTo(ui::safeAreaLayoutGuide(root)).offset(-16);
    });
    sendButton()->setHidden(true);
    sendButton_->setAccessibilityIdentifier("mediaDetails.send");
    buttonsStack_->addArrangedSubview(sendButton_);
    shareButton()->setHidden(true);
    buttonsStack_->addArrangedSubview(shareButton_);

    // A provider may send a quick provisional picture before the final one; each replaces the last.
    imageObserver_ = contentProvider_->image(root.bounds().size)
                         .startWithValues(platform::guard(weak_from_this(),
                                                          [](ui::UIViewController& self, ui::UIImage image) {
                                                              detailsOf(self).show(std::move(image));
                                                          }));

    pan_ = std::make_shared<ui::UIPanGestureRecognizer>(platform::guard(
        weak_from_this(), [](ui::UIViewController& self, ui::UIGestureRecognizer& recognizer) {
            detailsOf(self).handlePan(static_cast<ui::UIPanGestureRecognizer&>(recognizer));
        }));
    root.addGestureRecognizer(pan_);
}

void DetailsVC::show(ui::UIImage image) {
    imageView_->setImage(std::move(image));
    sendButton_->setHidden(!mode_.contains(Mode::send));
    shareButton_->setHidden(!mode_.contains(Mode::share));
}

void DetailsVC::close(bool sending) {
    if (closeBlock) {
        // A copy: the owner may replace the block while it runs.
        auto block = closeBlock;
        block(sending);
    }
}

void DetailsVC::shareImage() {
    const auto& image = imageView_->image();
    if (!image) return;
    auto activity = std::make_shared<ui::UIActivityViewController>(
        std::vector<std::any>{*image}, std::vector<std::shared_ptr<ui::UIActivity>>{});
    present(std::make_shared<DetailsShareSheetVC>(std::move(activity)), true);
}

void DetailsVC::handlePan(ui::UIPanGestureRecognizer& recognizer) {
    if (!transitionController) return;
    using State = ui::UIGestureRecognizer::State;
    switch (recognizer.state()) {
        case State::began:
            transitionController->isInteractive = true;
            close(false);
            break;
        case State::ended:
        case State::cancelled:
        case State::failed:
            if (transitionController->isInteractive) {
                transitionController->isInteractive = false;
                transitionController->interactionController()->didPan(recognizer);
            }
            break;
        default:
            if (transitionController->isInteractive)
                transitionController->interactionController()->didPan(recognizer);
            break;
    }
}

void DetailsVC::transitionDidAbort(bool) {}

void DetailsVC::transitionWillStart(ZoomAnimator& animator, bool) {
    view()->setBackgroundColor(gfx::Color::clear());
    imageView_->setHidden(true);
    if (!imageView_->image() && animator.transitionView())
        if (const auto& flying = animator.transitionView()->imageView()->image())
            imageView_->setImage(flying);
}

void DetailsVC::transitionDidEnd(ZoomAnimator&, bool isShown) {
    view()->setBackgroundColor(isShown ? gfx::Color::black() : gfx::Color::clear());
    imageView_->setHidden(!isShown);
}

std::optional<ui::UIImage> DetailsVC::referenceImage(ZoomAnimator&) {
    return imageView_->image();
}

std::optional<gfx::Rect> DetailsVC::referenceImageFrame(ZoomAnimator&) {
    const auto& image = imageView_->image();
    if (!image) return gfx::Rect{};
    return ZoomAnimator::aspectFitFrame(image->size(), imageView_->frame());
}

double DetailsVC::referenceCornerRadius(ZoomAnimator&) {
    return 0;
}

}  // namespace mirevan::MediaPicker
