#pragma once

#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

namespace platform::ui::testing {

// A default window (390 × 844 points, safe area 47 / 34, scale 3) hosting one view, on the manual clock.
class HostFixture : public ::testing::Test {
protected:
    void host(AnyView root) {
        host_.reset();
        host_ = std::make_unique<ViewHost>(window, std::move(root));
        driver_ = std::make_unique<TestDriver>(*host_);
    }
    ViewHost& viewHost() { return *host_; }
    TestDriver& driver() { return *driver_; }
    Rect frameOf(std::string_view id) { return driver_->frame(id); }
    void settle() { driver_->settle(); }

    ManualClockScope clock;
    Window window;

private:
    std::unique_ptr<ViewHost> host_;
    std::unique_ptr<TestDriver> driver_;
};

}  // namespace platform::ui::testing
