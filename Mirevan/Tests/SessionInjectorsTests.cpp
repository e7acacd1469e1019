#include <Mirevan/GeneralEntities/Session/SessionRootDependencyInjector.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

struct Injector final : SessionDependencyInjector {
    Injector(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void start() override { log->push_back(name + " start"); }
    void finish() override { log->push_back(name + " finish"); }
    std::string name;
    std::vector<std::string>* log;
};

struct Factory final : SessionInjectorFactory {
    Factory(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    std::shared_ptr<SessionDependencyInjector> injector() override {
        ++made;
        return std::make_shared<Injector>(name, log);
    }
    std::string name;
    std::vector<std::string>* log;
    int made = 0;
};

}  // namespace

TEST(SessionInjectorsTests, TheRootInjectorAsksEachFactoryOnceAndRunsBothStepsInTheFactoriesOrder) {
    std::vector<std::string> log;
    auto push = std::make_shared<Factory>("push", &log);
    auto router = std::make_shared<Factory>("router", &log);
    SessionRootDependencyInjector root({push, router});

    root.finish();  // a session that ends before it started still takes everything away
    root.start();
    root.finish();
    EXPECT_EQ(push->made, 1);
    EXPECT_EQ(router->made, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"push finish", "router finish", "push start", "router start",
                                             "push finish", "router finish"}));
}
