#pragma once

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/services/AdNetwork.h"

namespace hc {

// An ad-network medium-rectangle banner (300 × 250 units) centred across the screen, its top 160
// units above the bottom edge. Scene wiring only: no game code calls it, and it makes no request.
class BannerMrec : public MonoBehaviour {
 public:
  std::shared_ptr<BannerView> _bannerView;
  std::string _adUnitId;             // defaults to the build setting
  int xPosition = 0, yPosition = 0;  // density-independent units

  BannerMrec();
  static void Describe(Fields<BannerMrec>& f);

  ~BannerMrec() override;

  void CreateBannerView();
  void ShowMrec();
  void HideMrec();
  static float dpToPx(float dp);
  static float ConvertPixelsToDP(float pixels);

 private:
  void OnLoaded();
  void OnLoadFailed(const AdError& error);
  void OnPaid(const AdValue& value);
  void OnImpression();
  void OnClicked();
  void OnOpened();
  void OnClosed();
};

}  // namespace hc
