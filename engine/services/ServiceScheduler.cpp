/*
 * Holds callbacks until their due time on the unscaled clock and runs them from BeginFrame,
 * earliest due first.
 */
#include "engine/services/ServiceScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace hc {

ServiceScheduler& ServiceScheduler::Get() { return Engine::Get().System<ServiceScheduler>(); }

void ServiceScheduler::After(double realSeconds, std::function<void()> work) {
  pending_.push_back({Time::unscaledTime + std::max(0.0, realSeconds), Time::frameCount, ++order_,
                      std::move(work)});
}

// Due items leave pending_ before any of them runs, so work that calls After can grow the list
// without upsetting the loop over it.
void ServiceScheduler::BeginFrame() {
  // Work scheduled while this runs waits for a later frame.
  std::vector<Item> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame < Time::frameCount && it->due <= Time::unscaledTime + 1e-6) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Equal due times are common, as with two After(0) calls in one frame; the counter keeps those
  // in call order.
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Item& item : due) item.work();
}

}  // namespace hc
