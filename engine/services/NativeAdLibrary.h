#pragma once

namespace hc {

// The desktop stand-in for the maker's native-ad library: three classes in its package, reachable
// through the Android-class bridge by name, each with the methods the game's native-ad bridges
// call and the callbacks they expect, delivered by method name to the scene object whose name they
// passed (see NativeMessage.h). Full-screen ads are placeholder screens; banners are marked boxes.
class NativeAdLibrary {
 public:
  static constexpr const char* kFullClass = "com.lanternby.libnativead.nativead.NativeFullUtils";
  static constexpr const char* kBannerClass =
      "com.lanternby.libnativead.nativead.NativeBannerUtils";
  static constexpr const char* kCollapseClass =
      "com.lanternby.libnativead.nativead.NativeCollapseUtils";

  // Registers the three classes with the bridge (the desktop shell does this at start).
  static void Register();
};

}  // namespace hc
