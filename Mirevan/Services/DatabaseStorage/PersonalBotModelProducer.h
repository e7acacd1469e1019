#pragma once

#include <Mirevan/Model/Entities/QZBotEntity.h>

#include <Reactive/Never.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// One value on the entity store's default private thread after every change of the local database.
platform::SignalProducer<platform::Void, platform::Never> databaseChanges();

// One value at once on subscription, then one after every change of the local database: on the
// entity store's default private thread, or on a new private thread named "thread.<suffix>" when a
// suffix is given.
platform::SignalProducer<platform::Void, platform::Never> databaseChangeSignal(
    std::optional<std::string> schedulerSuffix = std::nullopt);

// What `block` returns, evaluated on the signal's thread, at subscription and after every change of
// the local database.
template <class T>
platform::SignalProducer<std::shared_ptr<const T>, platform::Never> databaseChangeSignal(
    std::function<std::shared_ptr<const T>()> block,
    std::optional<std::string> schedulerSuffix = std::nullopt) {
    return databaseChangeSignal(std::move(schedulerSuffix)).map([block](const platform::Void&) {
        return block();
    });
}

// The personal bot's view model (none without a personal bot) at once and each time it changes. Models are
// compared as objects compare: equal models, or both none, are not sent twice in a row.
template <class Model>
platform::SignalProducer<std::shared_ptr<const Model>, platform::Never> personalBotModelProducer(
    std::function<std::shared_ptr<const Model>(const QZBotEntity&)> viewModelWithBot) {
    return databaseChangeSignal<Model>([viewModelWithBot]() -> std::shared_ptr<const Model> {
               const auto bot = QZBotEntity::myPersonalBot();
               return bot ? viewModelWithBot(*bot) : nullptr;
           })
        .skipRepeats([](const std::shared_ptr<const Model>& a, const std::shared_ptr<const Model>& b) {
            return a == b || (a && b && *a == *b);
        });
}

}  // namespace mirevan
