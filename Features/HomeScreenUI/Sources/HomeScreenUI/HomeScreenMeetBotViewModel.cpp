#include <HomeScreenUI/HomeScreenMeetBotViewModel.h>

#include <CommonAssets/L10n.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>

namespace mirevan {

HomeScreenMeetBotViewModel::HomeScreenMeetBotViewModel(
    std::shared_ptr<HomeScreenMeetBotInteracting> interactor, Output output)
    : botName_(this, L10n::current().mirevanNamePlaceholder()),
      interactor_(std::move(interactor)),
      output_(std::move(output)) {
    if (interactor_)
        botName_.keep(interactor_->botNamePublisher() | platform::receiveOn(platform::Scheduler::main()) |
                      platform::sink([this](std::string name) { botName_ = std::move(name); }));
}

}  // namespace mirevan
