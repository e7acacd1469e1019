#include <Mirevan/Utilities/Categories/ImageViewLoading.h>

#include <Runtime/Guard.h>

#include <cstdint>
#include <unordered_map>

namespace mirevan {

namespace {

struct LoadTicket {
    std::weak_ptr<platform::ui::UIImageView> view;
    std::uint64_t generation = 0;
};

// The newest load asked of each live view; main thread only, so no lock. Entries of views that are
// gone are swept whenever a new load starts.
std::unordered_map<const platform::ui::UIImageView*, LoadTicket>& tickets() {
    static std::unordered_map<const platform::ui::UIImageView*, LoadTicket> table;
    return table;
}

std::uint64_t startLoad(const std::shared_ptr<platform::ui::UIImageView>& view) {
    static std::uint64_t counter = 0;
    auto& table = tickets();
    std::erase_if(table, [](const auto& entry) { return entry.second.view.expired(); });
    const auto generation = ++counter;
    table[view.get()] = {view, generation};
    return generation;
}

bool isCurrent(const platform::ui::UIImageView& view, std::uint64_t generation) {
    const auto& table = tickets();
    const auto found = table.find(&view);
    return found != table.end() && found->second.generation == generation;
}

}  // namespace

void setImage(platform::ui::UIImageView& view, std::optional<platform::ui::UIImage> image, bool animated,
              std::function<void()> completion) {
    if (!animated) {
        view.setImage(std::move(image));
        if (completion) completion();
        return;
    }
    platform::ui::UIView::transition(
        view, 0.5, platform::ui::UIViewAnimationOptions::transitionCrossDissolve,
        [&view, image = std::move(image)] { view.setImage(image); },
        [completion = std::move(completion)](bool) {
            if (completion) completion();
        });
}

void setImageFromURL(const std::shared_ptr<platform::ui::UIImageView>& view, std::optional<platform::URL> url,
                     const ImageURLLoad& load, std::optional<platform::ui::UIImage> placeholder, bool animate,
                     std::function<void(std::optional<platform::ui::UIImage>)> completion) {
    view->setImage(std::move(placeholder));
    const auto generation = startLoad(view);
    if (!url || !load) {
        if (completion) completion(std::nullopt);
        return;
    }
    load(*url, platform::guard(std::weak_ptr(view), [generation, animate, completion = std::move(completion)](
                                                        platform::ui::UIImageView& view,
                                                        std::optional<platform::ui::UIImage> image) {
        if (!isCurrent(view, generation)) return;
        if (!image) {
            if (completion) completion(std::nullopt);
            return;
        }
        setImage(view, image, animate, [completion, image] {
            if (completion) completion(image);
        });
    }));
}

}  // namespace mirevan
