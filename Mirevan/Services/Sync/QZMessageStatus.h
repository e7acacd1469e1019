#pragma once

#include <cstdint>

namespace mirevan {

// The `status` a chat message row of our own takes on its way out: waiting to be sent, sent and not
// yet answered, waiting for its media's upload, delivered, failed, and failed in its media's upload.
namespace message_status {
inline constexpr std::int64_t kPending = 0, kSending = 1, kAwaitingUpload = 2, kDelivered = 3, kFailed = 4,
                              kUploadFailed = 6;
}  // namespace message_status

}  // namespace mirevan
