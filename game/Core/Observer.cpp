#include "game/Core/Observer.h"

#include <algorithm>

namespace hc {

std::vector<Observer::CallBackObserver>& Observer::CreateListObserverForTopic(
    const std::string& topicName) {
  return dictObserver[topicName];
}

void Observer::AddObserver(const std::string& topicName, const CallBackObserver& callbackObserver) {
  CreateListObserverForTopic(topicName).push_back(callbackObserver);
}

void Observer::RemoveObserver(const std::string& topicName,
                              const CallBackObserver& callbackObserver) {
  auto& list = CreateListObserverForTopic(topicName);
  auto it = std::find(list.begin(), list.end(), callbackObserver);
  if (it != list.end()) list.erase(it);
}

void Observer::Notify(const std::string& topicName, const std::any& Data) {
  // A snapshot: a listener that subscribes or unsubscribes while being called changes the next
  // notification, not this one. A listener whose object was destroyed without unsubscribing is
  // skipped rather than called.
  std::vector<CallBackObserver> snapshot = CreateListObserverForTopic(topicName);
  for (const auto& callback : snapshot)
    if (callback.TargetAlive()) callback(Data);
}

void Observer::Notify(const std::string& topicName) { Notify(topicName, std::any{}); }

}  // namespace hc
