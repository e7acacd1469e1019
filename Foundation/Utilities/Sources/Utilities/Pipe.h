#pragma once

#include <Utilities/PublisherOperators.h>

#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Never.h>
#include <Reactive/Result.h>
#include <Reactive/Sink.h>

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace mirevan {

// One item of a pipe's stream: a value or an error. Errors travel down a chain as ordinary items.
template <class T>
using PipeResult = platform::Result<T, AnyError>;

// A processing stage: takes items with process() and emits items on output(), at once or later.
// The output never fails.
template <class P>
concept Pipe = requires(P& pipe, const P& constPipe, PipeResult<typename P::Input> item) {
    typename P::Input;
    typename P::Output;
    {
        constPipe.output()
        } -> std::convertible_to<platform::AnyPublisher<PipeResult<typename P::Output>, platform::Never>>;
    pipe.process(std::move(item));
};

template <class In, class Out>
class AnyPipe {
public:
    using Input = In;
    using Output = Out;
    using OutputPublisher = platform::AnyPublisher<PipeResult<Out>, platform::Never>;

    AnyPipe(std::function<void(PipeResult<In>)> inputProcessor, OutputPublisher output)
        : inputProcessor_(std::move(inputProcessor)), output_(std::move(output)) {}

    template <Pipe P>
    requires(std::same_as<typename P::Input, In>&& std::same_as<typename P::Output, Out> &&
             !std::same_as<P, AnyPipe>) explicit AnyPipe(std::shared_ptr<P> pipe)
        : AnyPipe([pipe](PipeResult<In> item) { pipe->process(std::move(item)); }, pipe->output()) {}

    void process(PipeResult<In> item) { inputProcessor_(std::move(item)); }
    OutputPublisher output() const { return output_; }

private:
    std::function<void(PipeResult<In>)> inputProcessor_;
    OutputPublisher output_;
};

// Two stages in series: items entering go to the first stage, whose output feeds the second; the
// link lives as long as the plumber (and its copies).
template <Pipe First, Pipe Second>
requires std::same_as<typename First::Output, typename Second::Input>
class PipePlumber {
public:
    using Input = typename First::Input;
    using Output = typename Second::Output;

    PipePlumber(std::shared_ptr<First> first, std::shared_ptr<Second> second)
        : inputProcessor_([first](PipeResult<Input> item) { first->process(std::move(item)); }),
          output_(second->output()),
          cancellables_(std::make_shared<platform::AnyCancellable>(
              first->output() | platform::sink([second](PipeResult<typename First::Output> item) {
                  second->process(std::move(item));
              }))) {}

    void process(PipeResult<Input> item) { inputProcessor_(std::move(item)); }
    platform::AnyPublisher<PipeResult<Output>, platform::Never> output() const { return output_; }

private:
    std::function<void(PipeResult<Input>)> inputProcessor_;
    platform::AnyPublisher<PipeResult<Output>, platform::Never> output_;
    std::shared_ptr<platform::AnyCancellable> cancellables_;
};

// `first` then `second`, as one pipe; dropping it (every copy) stops the flow between them.
template <Pipe First, Pipe Second>
AnyPipe<typename First::Input, typename Second::Output> connect(std::shared_ptr<First> first,
                                                                std::shared_ptr<Second> second) {
    auto plumber = std::make_shared<PipePlumber<First, Second>>(std::move(first), std::move(second));
    return AnyPipe<typename First::Input, typename Second::Output>(
        [plumber](PipeResult<typename First::Input> item) { plumber->process(std::move(item)); },
        plumber->output());
}

// The stage with each emitted value transformed; errors pass unchanged.
template <Pipe P, class F, class U = std::invoke_result_t<F&, typename P::Output>>
AnyPipe<typename P::Input, U> map(std::shared_ptr<P> pipe, F transform) {
    return AnyPipe<typename P::Input, U>(
        [pipe](PipeResult<typename P::Input> item) { pipe->process(std::move(item)); },
        platform::eraseToAnyPublisher(pipe->output() |
                                      platform::map([transform](PipeResult<typename P::Output> item) {
                                          if (!item.isSuccess()) return PipeResult<U>::failure(item.error());
                                          return PipeResult<U>::success(transform(item.value()));
                                      })));
}

// The stage without the values `isIncluded` rejects; errors always pass.
template <Pipe P, class F>
AnyPipe<typename P::Input, typename P::Output> filter(std::shared_ptr<P> pipe, F isIncluded) {
    return AnyPipe<typename P::Input, typename P::Output>(
        [pipe](PipeResult<typename P::Input> item) { pipe->process(std::move(item)); },
        platform::eraseToAnyPublisher(
            pipe->output() | platform::filter([isIncluded](const PipeResult<typename P::Output>& item) {
                return !item.isSuccess() || isIncluded(item.value());
            })));
}

// Passes a plain value to the pipe as a successful item.
template <Pipe P>
void processValue(P& pipe, typename P::Input value) {
    pipe.process(PipeResult<typename P::Input>::success(std::move(value)));
}

}  // namespace mirevan
