#pragma once

#include <UI/Kit/UITouch.h>

#include <memory>

namespace platform::ui {

class UIView;

// Recognises a gesture from the touches of the view it is attached to (and of its subviews).
class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
  enum class State { possible, began, changed, ended, cancelled, failed };
  static constexpr State recognized = State::ended;

  virtual ~UIGestureRecognizer() = default;

  UIView* view() const { return view_; }
  State state() const { return state_; }
  bool isEnabled = true;

protected:
  void setState(State s) { state_ = s; }

private:
  friend class UIView;
  UIView* view_ = nullptr;
  State state_ = State::possible;
};

}  // namespace platform::ui
