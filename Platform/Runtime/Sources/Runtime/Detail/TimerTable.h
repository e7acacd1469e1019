#pragma once

#include <Runtime/Clock.h>
#include <Runtime/Diagnostics.h>

#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform::detail {

// The pending timers of a clock, earliest deadline first (ties in scheduling order). Not locked: the
// owning clock guards it, and destroys the work it takes out only after releasing its lock, since that
// work may own things that cancel timers.
class TimerTable {
public:
    TimerId add(double deadline, std::function<void()> fire) {
        if (std::isnan(deadline)) deadline = 0;
        const TimerId id = nextId_++;
        timers_.emplace(std::make_pair(deadline, id), std::move(fire));
        deadlines_.emplace(id, deadline);
        return id;
    }

    // The work of a pending timer, removed; empty when the timer already fired or was cancelled.
    std::function<void()> remove(TimerId id) {
        auto found = deadlines_.find(id);
        if (found == deadlines_.end()) return {};
        auto timer = timers_.find({found->second, id});
        auto fire = std::move(timer->second);
        timers_.erase(timer);
        deadlines_.erase(found);
        return fire;
    }

    std::optional<double> nextDeadline() const {
        if (timers_.empty()) return std::nullopt;
        return timers_.begin()->first.first;
    }

    // The earliest timer's work, removed. The table must not be empty.
    std::function<void()> takeFirst() {
        auto first = timers_.begin();
        auto fire = std::move(first->second);
        deadlines_.erase(first->first.second);
        timers_.erase(first);
        return fire;
    }

    std::size_t size() const { return timers_.size(); }

private:
    std::map<std::pair<double, TimerId>, std::function<void()>> timers_;
    std::map<TimerId, double> deadlines_;
    TimerId nextId_ = 1;
};

// Runs a timer's work; an exception it throws is reported and goes no further.
inline void runTimer(const std::function<void()>& fire) {
    try {
        fire();
    } catch (const std::exception& error) {
        reportDiagnostic(DiagnosticLevel::error, std::string("Timer callback threw: ") + error.what());
    } catch (...) {
        reportDiagnostic(DiagnosticLevel::error, "Timer callback threw an unknown exception");
    }
}

}  // namespace platform::detail
