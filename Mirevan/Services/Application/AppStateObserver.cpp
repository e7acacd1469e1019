#include <Mirevan/Services/Application/AppStateObserver.h>

#include <Utilities/SideEffectPublisher.h>

namespace mirevan {

std::optional<AppStateObserver::State> AppStateObserver::stateFromRawValue(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<State>(raw);
}

const std::shared_ptr<AppStateObserver>& AppStateObserver::shared() {
    static const auto* instance = new std::shared_ptr<AppStateObserver>(std::make_shared<AppStateObserver>());
    return *instance;
}

platform::SignalProducer<bool, platform::Never> AppStateObserver::appInBackgroundSignal() const {
    return state.producer().map([](State s) { return s == State::background; }).skipRepeats();
}

namespace {
AppState appStateOf(AppStateObserver::State state) {
    switch (state) {
        case AppStateObserver::State::active:
            return AppState::active;
        case AppStateObserver::State::inactive:
            return AppState::inactive;
        case AppStateObserver::State::background:
        case AppStateObserver::State::terminate:
            break;
    }
    return AppState::background;
}
}  // namespace

AppState AppStateObserver::appState() const {
    return appStateOf(state.value());
}

platform::AnyPublisher<AppState, platform::Never> AppStateObserver::appStatePublisher() const {
    using Effect = Publishers::SideEffect<AppState, platform::Never>;
    auto producer = state.producer().map(appStateOf);
    return Effect::erasedPublisher([producer](Effect::Observer observer,
                                              std::shared_ptr<Effect::Lifetime> lifetime) {
        auto disposable = producer.startWithValues([observer](AppState value) { observer.sendNext(value); });
        lifetime->setOnCancel([disposable] { disposable->dispose(); });
    });
}

}  // namespace mirevan
