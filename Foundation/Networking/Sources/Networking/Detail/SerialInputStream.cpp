#include <Networking/Detail/SerialInputStream.h>

namespace mirevan::detail {

std::ptrdiff_t SerialInputStream::read(std::uint8_t* buffer, std::ptrdiff_t maxLength) {
    using platform::StreamStatus;
    if (streamStatus() == StreamStatus::closed || maxLength <= 0) return 0;
    std::ptrdiff_t written = 0;
    while (true) {
        if (currentIndex_ >= streams_.size()) {
            setStatus(StreamStatus::closed);
            return written;
        }
        auto& member = *streams_[currentIndex_];
        if (member.streamStatus() != StreamStatus::open) member.open();
        if (member.hasBytesAvailable()) {
            const auto count = member.read(buffer + written, maxLength - written);
            if (count < 0) {
                fail(member.streamError().value_or(
                    platform::ErrorObject::posixError(platform::POSIXErrorCode::invalidArgument)));
                return -1;
            }
            if (count > 0) {
                written += count;
                if (written >= maxLength) return written;
                continue;
            }
        }
        ++currentIndex_;
        if (written >= maxLength) return written;
    }
}

}  // namespace mirevan::detail
