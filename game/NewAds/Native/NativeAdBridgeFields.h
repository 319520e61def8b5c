#pragma once
// The field-table entries the three native-ad bridges share (for their sources only).

#include "engine/data/Fields.h"
#include "game/NewAds/Native/NativeAdBridge.h"

namespace hc {

template <typename T>
void DescribeNativeAdBridge(Fields<T>& f) {
  f.Add("nativeKeys", &NativeAdBridge::nativeKeys)
      .Add("retryDelay", &NativeAdBridge::retryDelay)
      .Add("libraryClass", &NativeAdBridge::libraryClass);
}

}  // namespace hc
