#pragma once

#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Kit/UIControls.h>

#include <optional>
#include <string>

namespace mirevan::MediaPicker {

// A photo of the picker's grid: one image that fills the cell, and the asset it shows or loads.
class PhotoCell : public platform::ui::UICollectionViewCell {
public:
    PhotoCell();

    // The local identifier of the asset shown or loading; a load's image is set only while it
    // still names that load's asset.
    std::optional<std::string> assetId;
    const std::shared_ptr<platform::ui::UIImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<platform::ui::UIImageView> imageView_;
};

}  // namespace mirevan::MediaPicker
