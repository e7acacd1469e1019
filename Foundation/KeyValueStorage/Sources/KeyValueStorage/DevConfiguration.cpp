#include "KeyValueStorage/DevConfiguration.h"

namespace mirevan {

DevConfiguration& DevConfiguration::shared() {
    static DevConfiguration configuration;
    return configuration;
}

} // namespace mirevan
