#include <UI/Kit/UIViewPropertyAnimator.h>

namespace platform::ui {

void UIViewPropertyAnimator::addAnimations(std::function<void()> animations) {
  if (!animations) return;
  // While running, added changes join with the time that is left.
  if (state_ == State::active) {
    if (curve_) CATransaction::begin(), CATransaction::setAnimationTimingFunction(curve_);
    UIView::animate(duration_, 0, UIViewAnimationOptions::none, animations);
    if (curve_) CATransaction::commit();
    return;
  }
  animations_.push_back(std::move(animations));
}

void UIViewPropertyAnimator::addCompletion(std::function<void(Position)> completion) {
  if (completion) completions_.push_back(std::move(completion));
}

void UIViewPropertyAnimator::startAnimation(double delay) {
  if (state_ != State::inactive) return;
  state_ = State::active;
  auto self = shared_from_this();
  auto blocks = std::move(animations_);
  animations_.clear();
  auto run = [blocks] {
    for (auto& b : blocks) b();
  };
  auto done = [self](bool) {
    self->state_ = State::inactive;
    auto completions = std::move(self->completions_);
    self->completions_.clear();
    for (auto& c : completions) c(Position::end);
  };
  if (dampingRatio_) {
    UIView::animate(duration_, delay, *dampingRatio_, 0, UIViewAnimationOptions::none, run, done);
    return;
  }
  CATransaction::begin();
  CATransaction::setAnimationTimingFunction(curve_);
  UIView::animate(duration_, delay, UIViewAnimationOptions::none, run, done);
  CATransaction::commit();
}

}  // namespace platform::ui
