#include <Mirevan/GeneralEntities/Chat/MediaPicker/PhotoCell.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::MediaPicker {

PhotoCell::PhotoCell() : imageView_(std::make_shared<platform::ui::UIImageView>()) {
    imageView_->setContentMode(platform::ui::UIViewContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView().addSubview(imageView_);
    platform::ui::makeConstraints(
        *imageView_, [](platform::ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

}  // namespace mirevan::MediaPicker
