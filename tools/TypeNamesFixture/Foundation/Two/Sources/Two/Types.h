#pragma once

#include <One/Types.h>

namespace app {

struct Twice final : Base {
    long value = 0;
};

class Declared {};

struct Hidden {};

struct Inner {};

}  // namespace app

enum class Mode : int { off, on };

inline int otherLocalTypes() {
    struct Local {
        int value = 2;
    };
    return Local{}.value;
}
