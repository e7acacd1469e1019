#pragma once

#include <RemoteAssets/FileProcessor.h>

#include <Runtime/Error.h>

namespace mirevan {

// Every failure to unpack an archive.
class UnzipError : public platform::Error {
public:
    explicit UnzipError(std::string message) : Error(std::move(message)) {}
};

// Unpacks a zip archive into a folder of the document directory named after the archive without its
// extension, replacing an earlier folder of that name, and answers that folder. Every entry must stay
// inside the folder: an absolute name, a ".." step or a symbolic link fails the whole archive before
// anything is written. The archive is unpacked beside the folder first, so a failure leaves neither a
// partial folder nor a changed old one; the archive itself stays where it is.
struct UnzipProcessor final : FileProcessor {
    std::string identifier() const override { return "unzip"; }
    platform::Task<platform::URL> process(platform::URL file) const override;

    // The same, into a folder given by the caller.
    static void unpack(const std::filesystem::path& archive, const std::filesystem::path& destination);
};

}  // namespace mirevan
