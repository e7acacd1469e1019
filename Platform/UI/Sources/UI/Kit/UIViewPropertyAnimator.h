#pragma once

#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/UIView.h>

namespace platform::ui {

// A view animation prepared before it runs: blocks of changes and completions are added, then
// startAnimation runs them together under one duration and timing curve.
class UIViewPropertyAnimator : public std::enable_shared_from_this<UIViewPropertyAnimator> {
public:
  enum class State { inactive, active, stopped };
  enum class Position { end, start, current };

  UIViewPropertyAnimator(double duration, CAMediaTimingFunction curve) : duration_(duration), curve_(curve) {}
  UIViewPropertyAnimator(double duration, double dampingRatio) : duration_(duration), dampingRatio_(dampingRatio) {}

  State state() const { return state_; }
  bool isRunning() const { return state_ == State::active; }
  double duration() const { return duration_; }
  // Accepted until the animations have finished.
  void addAnimations(std::function<void()> animations);
  void addCompletion(std::function<void(Position)> completion);
  void startAnimation(double delay = 0);

private:
  double duration_;
  std::optional<CAMediaTimingFunction> curve_;
  std::optional<double> dampingRatio_;
  std::vector<std::function<void()>> animations_;
  std::vector<std::function<void(Position)>> completions_;
  State state_ = State::inactive;
};

}  // namespace platform::ui
