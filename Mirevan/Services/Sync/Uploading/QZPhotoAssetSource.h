#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Reactive/SignalProducer.h>

#include <string>

namespace mirevan {

// What photo uploads need of the photo library: whether an asset still exists, and its picture
// ready to send. The object layer has no image encoder, so the library hands out JPEG bytes.
class QZPhotoAssetSource {
public:
    virtual ~QZPhotoAssetSource() = default;

    // The first asset with the given local identifier, if the library still holds one.
    virtual bool hasAsset(const std::string& localIdentifier) = 0;
    // The asset's full-quality picture (downloaded when it is only in the cloud) fitted into
    // 1334 × 750, as JPEG at `quality`: one value, then completion; or a failure.
    virtual platform::SignalProducer<platform::Data, platform::ErrorObject> jpegOfAsset(
        const std::string& localIdentifier, double quality) = 0;
};

}  // namespace mirevan
