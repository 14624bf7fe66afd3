// meanwhile.h: a test form whose timer runs something in the middle of a wait.
#pragma once
#include <functional>

#include "ui/form.h"

// After(ms, action) runs action once, from inside whatever wait is pumping
// when the time has passed (virtual time natively, real time under Wine).
class Meanwhile : public Form {
 public:
  Meanwhile() : Form("Meanwhile") {
    timer_ = &Add(kTimer, "Later", nullptr, 0, 0, 0, 0);
    timer_->enabled = false;
    Show();
  }
  void After(int milliseconds, std::function<void()> action) {
    timer_->Timer = [this, action] {
      timer_->SetEnabled(false);
      action();
    };
    timer_->SetInterval(milliseconds);
    timer_->SetEnabled(true);
  }
  // When(condition, action) looks every 20 ms, from inside whatever wait is
  // pumping, and runs action once, at the first look that finds condition true.
  void When(std::function<bool()> condition, std::function<void()> action) {
    After(20, [this, condition, action] {
      if (condition()) {
        action();
      } else {
        When(condition, action);
      }
    });
  }

 private:
  Control* timer_;
};
