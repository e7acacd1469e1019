#include <UI/Lists.h>

namespace platform::ui {

AnyView when(bool condition, AnyView view) {
    return Conditional(condition, std::move(view), EmptyView{});
}

AnyView ifElse(bool condition, AnyView whenTrue, AnyView whenFalse) {
    return Conditional(condition, std::move(whenTrue), std::move(whenFalse));
}

}  // namespace platform::ui
