#pragma once

#include <functional>

#include "engine/data/FieldsFwd.h"
#include "game/NewAds/Native/NativeAdBridge.h"

namespace hc {

// The native collapsible banner: loads at start; when the player folds it down, the next one is
// loaded.
class NativeCollap : public NativeAdBridge {
 public:
  std::function<void()> OnCloseNativeCollapAction;  // run once after a load succeeds

  NativeCollap();
  static void Describe(Fields<NativeCollap>& f);

  void LoadNativeCollap();
  bool IsNativeCollapLoaded();
  void ShowNativeCollap();
  void HideNativeCollap();
  void SetControlParram(bool v1, bool v2, bool v3, const std::string& ctaPos);

  void Start() override;
  void onAdLoading() override;
  void onLoadSuccess() override;
  void onLoadFail() override;
  void onAdClosed() override;
  void onMinimize() override;
  void OnAdPaidEvent(const std::string& message) override;

 protected:
  void Load() override { LoadNativeCollap(); }
};

}  // namespace hc
