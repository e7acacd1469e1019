#include <Analytics/AttributionEvent.h>

namespace mirevan {

std::string attributionEventName(AttributionEvent event) {
    switch (event) {
        case AttributionEvent::signUp:
            return "sign_up";
    }
    return "unknown";
}

}  // namespace mirevan
