#include "EntityStoreFixture.h"

#include <Mirevan/Services/DatabaseStorage/PersonalBotModelProducer.h>

#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace mirevan {
namespace {

struct BotModel {
    std::string name;
    friend bool operator==(const BotModel&, const BotModel&) = default;
};

class PersonalBotModelProducerTest : public EntityStoreFixture {
protected:
    void storeBot(const std::string& name) {
        auto write = storage_->write([name](platform::db::DatabaseInstance& database) {
            auto bot = std::make_shared<QZBotEntity>();
            bot->id = "bot-1";
            bot->name = name;
            database.add(bot, platform::db::UpdatePolicy::update);
        });
        EXPECT_EQ(run(write), std::nullopt);
    }

    std::vector<std::string> names() {
        std::lock_guard lock(mutex_);
        return names_;
    }

    void record(const std::shared_ptr<const BotModel>& model) {
        std::lock_guard lock(mutex_);
        names_.push_back(model ? model->name : "none");
    }

    std::mutex mutex_;
    std::vector<std::string> names_;
};

TEST_F(PersonalBotModelProducerTest, SendsTheModelWhenItChangesOnly) {
    std::function<std::shared_ptr<const BotModel>(const QZBotEntity&)> viewModel =
        [](const QZBotEntity& bot) {
            return std::make_shared<const BotModel>(BotModel{bot.name.value_or("")});
        };
    auto disposable = personalBotModelProducer(viewModel).startWithValues(
        [this](std::shared_ptr<const BotModel> model) { record(model); });
    // The observation starts on the private thread; anything scheduled there later runs after it.
    std::atomic<bool> observing = false;
    QZPrivateThreadScheduler::defaultScheduler()->schedule([&] { observing = true; });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return observing.load(); }, 10));

    storeBot("Ada");
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return names().size() == 1; }, 10));
    storeBot("Ada");  // a change of the database, not of the model
    storeBot("Eve");
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return names().size() == 2; }, 10));
    EXPECT_EQ(names(), (std::vector<std::string>{"Ada", "Eve"}));
    disposable->dispose();
}

}  // namespace
}  // namespace mirevan
