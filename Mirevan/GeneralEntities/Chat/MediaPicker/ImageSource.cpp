#include <Mirevan/GeneralEntities/Chat/MediaPicker/ImageSource.h>

namespace mirevan {

void setImage(const std::shared_ptr<platform::ui::UIImageView>& view, const ImageSource& source,
              const ImageURLLoad& load) {
    if (const auto* local = std::get_if<ImageSource::Local>(&source.value)) {
        view->setImage(local->image);
        return;
    }
    const auto& remote = std::get<ImageSource::Remote>(source.value);
    setImageFromURL(view, remote.url, load, remote.placeholder, true);
}

}  // namespace mirevan
