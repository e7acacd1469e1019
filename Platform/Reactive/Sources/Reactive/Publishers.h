#pragma once

// The publisher framework in one include: publishers, subjects, published fields and operators.

#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/CancellableSet.h>
#include <Reactive/CombiningOperators.h>
#include <Reactive/ConcatenationOperators.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Deferred.h>
#include <Reactive/Empty.h>
#include <Reactive/ErrorOperators.h>
#include <Reactive/Fail.h>
#include <Reactive/FlatMapOperators.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/Future.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/PassthroughSubject.h>
#include <Reactive/Published.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SequencePublisher.h>
#include <Reactive/ShareOperator.h>
#include <Reactive/Sink.h>
#include <Reactive/TimerPublisher.h>
#include <Reactive/TimingOperators.h>
