/*
 * Places a medium-rectangle ad near the bottom of the screen and logs what the ad network reports
 * about it. CreateBannerView works out the position, makes the view and attaches the private
 * handlers; until it has run, ShowMrec and HideMrec do nothing. The handlers only write to the
 * log.
 */
#include "game/NewAds/Native/BannerMrec.h"

#include "engine/data/Fields.h"
#include "game/Ads/AdSettings.h"

namespace hc {

BannerMrec::BannerMrec() : _adUnitId(AdSettings::Get().mrecBannerAdUnitId) {}

BannerMrec::~BannerMrec() = default;

// One unit is one pixel at 160 dpi, so at 320 dpi 10 units give 20 pixels; ConvertPixelsToDP is
// the inverse.
float BannerMrec::dpToPx(float dp) { return Screen::dpi * dp / 160.f; }
float BannerMrec::ConvertPixelsToDP(float pixels) { return pixels / (Screen::dpi / 160.f); }

void BannerMrec::CreateBannerView() {
  Log::Info("Creating banner view");
  // Hidden first, because _bannerView no longer leads to the old view once it is replaced below.
  if (_bannerView) _bannerView->Hide();
  const AdSize size = AdSize::MediumRectangle();
  const float dpi = Screen::dpi;
  // With a height of 250, 1920 pixels at 320 dpi give (1920 - 320) / 2 = 800, which is 160 units
  // above the bottom edge at 960.
  yPosition = static_cast<int>((Screen::height - dpi * (size.height - 90) / 160.f) / (dpi / 160.f));
  // With a width of 300, 1080 pixels at 320 dpi give (1080 - 600) * 0.5 / 2 = 120 units on either
  // side.
  xPosition = static_cast<int>((Screen::width - dpi * size.width / 160.f) * 0.5f / (dpi / 160.f));
  Log::Info("X Position: ", xPosition, ", Y Position: ", yPosition);
  _bannerView = BannerView::Create(_adUnitId, size, xPosition, yPosition);
  // Handlers belong to one view, so each new view needs them attached again.
  _bannerView->OnBannerAdLoaded.Add(this, &BannerMrec::OnLoaded);
  _bannerView->OnBannerAdLoadFailed.Add(this, &BannerMrec::OnLoadFailed);
  _bannerView->OnAdPaid.Add(this, &BannerMrec::OnPaid);
  _bannerView->OnAdImpressionRecorded.Add(this, &BannerMrec::OnImpression);
  _bannerView->OnAdClicked.Add(this, &BannerMrec::OnClicked);
  _bannerView->OnAdFullScreenContentOpened.Add(this, &BannerMrec::OnOpened);
  _bannerView->OnAdFullScreenContentClosed.Add(this, &BannerMrec::OnClosed);
}

void BannerMrec::ShowMrec() {
  if (_bannerView) _bannerView->Show();
}

void BannerMrec::HideMrec() {
  if (_bannerView) _bannerView->Hide();
}

void BannerMrec::OnLoaded() {
  Log::Info("Banner view loaded an ad with response : ",
            _bannerView ? _bannerView->GetResponseInfo() : "");
  Log::Info("Banner Position: x=", xPosition, ", y=", yPosition);
}

void BannerMrec::OnLoadFailed(const AdError& error) {
  Log::Error("Banner view failed to load an ad with error : ", error.ToString());
}

void BannerMrec::OnPaid(const AdValue& value) {
  Log::Info("Banner view paid ", value.value, " ", value.currencyCode, ".");
}

void BannerMrec::OnImpression() { Log::Info("Banner view recorded an impression."); }
void BannerMrec::OnClicked() { Log::Info("Banner view was clicked."); }
void BannerMrec::OnOpened() { Log::Info("Banner view full screen content opened."); }
void BannerMrec::OnClosed() { Log::Info("Banner view full screen content closed."); }

void BannerMrec::Describe(Fields<BannerMrec>& f) {
  f.Add("_adUnitId", &BannerMrec::_adUnitId)
      .Method("CreateBannerView", &BannerMrec::CreateBannerView)
      .Method("ShowMrec", &BannerMrec::ShowMrec)
      .Method("HideMrec", &BannerMrec::HideMrec);
}

}  // namespace hc
