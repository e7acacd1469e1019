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

TEST_F(PersonalBotModelProducerTest, SendsTheModelAtOnceAndThenWhenItChangesOnly) {
    std::function<std::shared_ptr<const BotModel>(const QZBotEntity&)> viewModel =
        [](const QZBotEntity& bot) {
            return std::make_shared<const BotModel>(BotModel{bot.name.value_or("")});
        };
    auto disposable = personalBotModelProducer(viewModel).startWithValues(
        [this](std::shared_ptr<const BotModel> model) { record(model); });
    // The current state first: no bot yet.
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return names().size() == 1; }, 10));

    storeBot("Ada");
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return names().size() == 2; }, 10));
    storeBot("Ada");  // a change of the database, not of the model
    storeBot("Eve");
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return names().size() == 3; }, 10));
    EXPECT_EQ(names(), (std::vector<std::string>{"none", "Ada", "Eve"}));
    disposable->dispose();
}

// The change signals: one value on subscription, one per write, the block evaluated on the signal's
// own thread.
TEST_F(PersonalBotModelProducerTest, ChangeSignalsSendOnceOnSubscriptionAndOncePerWrite) {
    for (const std::optional<std::string>& suffix :
         {std::optional<std::string>{}, std::optional<std::string>{"bots"}}) {
        std::atomic<int> sent = 0;
        std::atomic<bool> offMain = true;
        std::function<std::shared_ptr<const int>()> block = [&] {
            if (platform::RunLoop::current() == platform::RunLoop::main()) offMain = false;
            return std::make_shared<const int>(++sent);
        };
        std::atomic<int> received = 0;
        auto disposable =
            databaseChangeSignal<int>(block, suffix)
                .startWithValues([&](const std::shared_ptr<const int>& value) { received = *value; });
        ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return received.load() == 1; }, 10))
            << "before any write";
        storeBot("Ada");
        ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return received.load() == 2; }, 10));
        storeBot("Eve");
        ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return received.load() == 3; }, 10));
        EXPECT_EQ(sent.load(), 3);
        EXPECT_TRUE(offMain.load());
        disposable->dispose();
        platform::RunLoop::main()->runUntilIdle();
    }
}

}  // namespace
}  // namespace mirevan
