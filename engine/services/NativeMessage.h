#pragma once

#include <string>
#include <string_view>

namespace hc {

// A component that takes callbacks from a native library by method name, the way a phone's
// native code calls back into the scene object whose name it was handed.
class NativeMessageReceiver {
 public:
  virtual ~NativeMessageReceiver() = default;
  // True when this receiver has a method of that name (and called it).
  virtual bool ReceiveNativeMessage(std::string_view method, const std::string& argument) = 0;
};

// Delivers `method(argument)` on the main thread, on a later frame, to the first receiver on the
// active object named `objectName` that knows the method. No such object or method is a warning.
void SendNativeMessage(const std::string& objectName, const std::string& method,
                       const std::string& argument = "");

}  // namespace hc
