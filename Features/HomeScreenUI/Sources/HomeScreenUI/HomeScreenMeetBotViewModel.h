#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

#include <functional>
#include <memory>
#include <string>

namespace mirevan {

// What the meet-the-bot card reads and asks.
class HomeScreenMeetBotViewModelling : public platform::ObservableObject {
public:
    virtual std::string botName() const = 0;
    virtual void meet() = 0;
    virtual void skip() = 0;
};

// Where the card's bot name comes from.
class HomeScreenMeetBotInteracting {
public:
    virtual ~HomeScreenMeetBotInteracting() = default;
    virtual platform::AnyPublisher<std::string> botNamePublisher() const = 0;
};

// The card's model: the bot's name as last delivered (a placeholder until then) and the two outputs.
// Names may come from any thread; they reach `botName` on the main queue.
class HomeScreenMeetBotViewModel final : public HomeScreenMeetBotViewModelling {
public:
    struct Output {
        std::function<void()> onMeet;
        std::function<void()> onSkip;
    };

    HomeScreenMeetBotViewModel(std::shared_ptr<HomeScreenMeetBotInteracting> interactor, Output output);

    std::string botName() const override { return botName_.value(); }
    void meet() override {
        if (output_.onMeet) output_.onMeet();
    }
    void skip() override {
        if (output_.onSkip) output_.onSkip();
    }

private:
    platform::Published<std::string> botName_;
    std::shared_ptr<HomeScreenMeetBotInteracting> interactor_;
    Output output_;
};

}  // namespace mirevan
