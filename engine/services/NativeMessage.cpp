/*
 * Queues copies of the three strings and looks the target up on delivery, so an object destroyed
 * or renamed after sending is not found.
 */
#include "engine/services/NativeMessage.h"

#include "engine/core/Core.h"
#include "engine/services/ServiceScheduler.h"

namespace hc {

void SendNativeMessage(const std::string& objectName, const std::string& method,
                       const std::string& argument) {
  ServiceScheduler::Get().After(0, [objectName, method, argument] {
    GameObject* target = GameObject::Find(objectName);
    if (!target) {
      Log::Warning("Native message ", method, ": no active object named '", objectName, "'");
      return;
    }
    // Receivers are asked in turn and the first to return true ends the search.
    for (NativeMessageReceiver* r : target->GetComponents<NativeMessageReceiver>())
      if (r->ReceiveNativeMessage(method, argument)) return;
    Log::Warning("Native message ", method, ": '", objectName, "' has no such method");
  });
}

}  // namespace hc
