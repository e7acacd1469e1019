#pragma once

#include <Runtime/Task.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <string>

namespace mirevan {

// A transformation of a decoded image; its identifier (with its parameters) is part of the cache key.
class ImageProcessor {
public:
    virtual ~ImageProcessor() = default;
    virtual std::string identifier() const = 0;
    virtual platform::Task<platform::ui::UIImage> process(platform::ui::UIImage image) const = 0;
};

using ImageProcessorPtr = std::shared_ptr<const ImageProcessor>;

}  // namespace mirevan
