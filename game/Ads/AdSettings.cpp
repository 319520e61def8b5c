/*
 * Fills a struct of strings from a JSON file through a table pairing each key with its
 * destination. Load reads afresh on each call, while Get keeps one shared result.
 */
#include "game/Ads/AdSettings.h"

#include "engine/data/DataReader.h"
#include "engine/platform/AssetDirectory.h"

namespace hc {

AdSettings AdSettings::Load(const std::string& path) {
  AdSettings s;
  DataReader reader = DataReader::ForFile(path);
  const std::optional<Json> doc = reader.ReadDocument(path);
  // Without a document every string stays empty, and the reader is still finished with its own
  // message.
  if (!doc) {
    reader.Finish("the ads stay off");
    return s;
  }
  // The pointers aim into the local result, so the table is of use only inside this call. A new
  // setting needs an entry here and in the key list below.
  const std::pair<const char*, std::string*> fields[] = {
      {"sdkKey", &s.sdkKey},
      {"bannerAdUnitId", &s.bannerAdUnitId},
      {"interstitialAdUnitId", &s.interstitialAdUnitId},
      {"rewardedAdsAdUnitId", &s.rewardedAdsAdUnitId},
      {"mrecAdUnitId", &s.mrecAdUnitId},
      {"appOpenAdUnitId", &s.appOpenAdUnitId},
      {"networkBannerAdUnitId", &s.networkBannerAdUnitId},
      {"mrecBannerAdUnitId", &s.mrecBannerAdUnitId},
      {"appToken", &s.appToken},
      {"nativeKeys", &s.nativeKeys},
      {"nativeFullClass", &s.nativeFullClass},
      {"nativeBannerClass", &s.nativeBannerClass},
      {"nativeCollapseClass", &s.nativeCollapseClass},
  };
  // A key that yields no string leaves its field empty and the loop goes on, so one bad entry does
  // not cost the others.
  for (const auto& [key, out] : fields)
    if (auto v = reader.String(*doc, "", key, true)) *out = *v;
  reader.CheckKeys(
      *doc, "",
      {"_comment", "sdkKey", "bannerAdUnitId", "interstitialAdUnitId", "rewardedAdsAdUnitId",
       "mrecAdUnitId", "appOpenAdUnitId", "networkBannerAdUnitId", "mrecBannerAdUnitId", "appToken",
       "nativeKeys", "nativeFullClass", "nativeBannerClass", "nativeCollapseClass"});
  reader.Finish("the services whose settings are missing stay off");
  return s;
}

const AdSettings& AdSettings::Get() {
  // Initialised once, even with several threads calling. Later edits to the file go unseen, and a
  // result with empty fields is kept too.
  static const AdSettings settings =
      Load((AssetDirectory::Get() / "ads" / "settings.json").string());
  return settings;
}

}  // namespace hc
