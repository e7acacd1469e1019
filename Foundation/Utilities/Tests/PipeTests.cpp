#include <Utilities/Pipe.h>

#include <Reactive/PassthroughSubject.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace mirevan {
namespace {

// A stage that emits what `step` makes of each item, through a subject.
template <class In, class Out>
class StepPipe {
public:
    using Input = In;
    using Output = Out;

    explicit StepPipe(std::function<PipeResult<Out>(PipeResult<In>)> step) : step_(std::move(step)) {}
    void process(PipeResult<In> item) {
        received.push_back(item.isSuccess());
        subject_.send(step_(std::move(item)));
    }
    platform::AnyPublisher<PipeResult<Out>, platform::Never> output() const {
        return platform::eraseToAnyPublisher(subject_);
    }

    std::vector<bool> received;  // success per item

private:
    std::function<PipeResult<Out>(PipeResult<In>)> step_;
    platform::PassthroughSubject<PipeResult<Out>, platform::Never> subject_;
};

using IntPipe = StepPipe<int, int>;

AnyError failure(const std::string& text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

template <class T>
std::vector<std::string> describe(const std::vector<PipeResult<T>>& items) {
    std::vector<std::string> text;
    for (const auto& item : items) text.push_back(item.isSuccess() ? std::to_string(item.value()) : "error");
    return text;
}

template <class P>
auto record(const P& pipe, std::shared_ptr<std::vector<PipeResult<typename P::Output>>> items) {
    return pipe.output() |
           platform::sink([items](PipeResult<typename P::Output> item) { items->push_back(item); });
}

TEST(PipeTest, ErrorsTravelDownTheChainAsItems) {
    auto failing =
        std::make_shared<IntPipe>([](PipeResult<int>) { return PipeResult<int>::failure(failure("bad")); });
    auto second = std::make_shared<IntPipe>(
        [](PipeResult<int> item) { return item.isSuccess() ? item : PipeResult<int>::success(-1); });
    auto chain = connect(failing, second);
    auto items = std::make_shared<std::vector<PipeResult<int>>>();
    auto cancellable = record(chain, items);
    processValue(chain, 5);
    EXPECT_EQ(second->received, std::vector<bool>{false});
    EXPECT_EQ(describe(*items), std::vector<std::string>{"-1"});
}

TEST(PipeTest, MapAndFilterTouchValuesOnly) {
    auto stage = std::make_shared<IntPipe>([](PipeResult<int> item) { return item; });
    int transformed = 0;
    auto mapped = map(stage, [&](int v) { return ++transformed, v * 10; });
    auto none = filter(stage, [](int) { return false; });
    auto mappedItems = std::make_shared<std::vector<PipeResult<int>>>();
    auto filteredItems = std::make_shared<std::vector<PipeResult<int>>>();
    auto c1 = record(mapped, mappedItems);
    auto c2 = record(none, filteredItems);
    processValue(*stage, 2);
    stage->process(PipeResult<int>::failure(failure("x")));
    EXPECT_EQ(describe(*mappedItems), (std::vector<std::string>{"20", "error"}));
    EXPECT_EQ(transformed, 1);
    EXPECT_EQ(describe(*filteredItems), std::vector<std::string>{"error"});
}

TEST(PipeTest, DroppingTheConnectedPipeStopsTheFlow) {
    auto first = std::make_shared<IntPipe>([](PipeResult<int> item) { return item; });
    auto second = std::make_shared<IntPipe>([](PipeResult<int> item) { return item; });
    {
        auto chain = connect(first, second);
        processValue(*first, 1);
    }
    processValue(*first, 2);
    EXPECT_EQ(second->received.size(), 1u);
}

}  // namespace
}  // namespace mirevan
