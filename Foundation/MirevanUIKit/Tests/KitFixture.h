#pragma once

#include <Graphics/Image.h>
#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace mirevan::testing {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

// Hosts a view in a 390 × 844 window on the manual clock; pixels are read from a render, at points.
class KitFixture : public ::testing::Test {
protected:
    void host(ui::AnyView view) {
        driver_.reset();
        host_.reset();
        host_ = std::make_unique<ui::ViewHost>(window_, std::move(view));
        driver_ = std::make_unique<ui::TestDriver>(*host_);
        driver_->settle();
    }
    ui::TestDriver& driver() { return *driver_; }
    ui::Window& window() { return window_; }
    // The colour drawn at a point of the window.
    gfx::Color pixel(ui::Point p) {
        gfx::Image image = window_.render();
        return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
    }

    platform::ManualClockScope clock_;
    ui::Window window_;
    std::unique_ptr<ui::ViewHost> host_;
    std::unique_ptr<ui::TestDriver> driver_;
};

inline bool near(const gfx::Color& a, const gfx::Color& b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace mirevan::testing
