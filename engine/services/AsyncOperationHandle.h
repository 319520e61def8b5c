#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace hc {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// The caller's view of work an outside service finishes on a later frame. Copies share one
// operation. Until it is done the status is None; a failed one carries the text of what went wrong.
template <typename T>
class AsyncOperationHandle {
 public:
  AsyncOperationHandle() = default;
  // A pending operation, for the service that will finish it.
  static AsyncOperationHandle Pending() {
    AsyncOperationHandle h;
    h.state_ = std::make_shared<State>();
    return h;
  }

  bool isDone() const { return state_ && state_->status != AsyncOperationStatus::None; }
  AsyncOperationStatus status() const {
    return state_ ? state_->status : AsyncOperationStatus::None;
  }
  // The result once succeeded; before that, or after a failure, an empty T.
  const T& result() const { return state_ ? state_->result : Empty(); }
  const std::string& operationException() const { return state_ ? state_->error : EmptyText(); }
  // Raised once, when the operation finishes (not for listeners added after that).
  Event<const AsyncOperationHandle&>& completed() { return state_->completed; }

  // For the service: the first of these wins.
  void Succeed(T result) const {
    if (!state_ || isDone()) return;
    state_->result = std::move(result);
    state_->status = AsyncOperationStatus::Succeeded;
    Finish();
  }
  void Fail(std::string error) const {
    if (!state_ || isDone()) return;
    state_->error = std::move(error);
    state_->status = AsyncOperationStatus::Failed;
    Finish();
  }

 private:
  struct State {
    AsyncOperationStatus status = AsyncOperationStatus::None;
    T result{};
    std::string error;
    Event<const AsyncOperationHandle&> completed;
  };

  void Finish() const {
    AsyncOperationHandle self = *this;  // listeners may drop the handle they were given
    auto event = state_->completed;
    state_->completed.Clear();
    event.Invoke(self);
  }
  static const T& Empty() {
    static const T empty{};
    return empty;
  }
  static const std::string& EmptyText() {
    static const std::string empty;
    return empty;
  }

  std::shared_ptr<State> state_;
};

}  // namespace hc
