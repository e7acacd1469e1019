#pragma once

// The object layer's signals in one include: signals, producers, disposables, lifetimes and
// properties.

#include <Reactive/CompositeDisposable.h>
#include <Reactive/Disposable.h>
#include <Reactive/Lifetime.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Property.h>
#include <Reactive/Scheduler.h>
#include <Reactive/ScopedDisposable.h>
#include <Reactive/SerialDisposable.h>
#include <Reactive/Signal.h>
#include <Reactive/SignalProducer.h>
