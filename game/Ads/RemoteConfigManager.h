#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/services/RemoteConfig.h"

namespace hc {

// Fetches the remote configuration two seconds after start and writes the ad policy into
// ManagerAds. Values that make no sense (a wrong type, a countdown below 0 or above an hour, a
// placement mode outside 0 to 3) are logged once each and replaced by the default.
class RemoteConfigManager : public MonoBehaviour {
 public:
  static constexpr float kFetchDelay = 2.f;  // seconds of game time after start
  static constexpr int kDefaultTimeShowAds = 30;
  static constexpr int kMaxTimeShowAds = 3600;
  static void Describe(Fields<RemoteConfigManager>& f);

  void DelayGetData();
  void FetchDataAsync();
  void FetchComplete(TaskOutcome fetchTask);

  int GetTimeShowAds();
  int GetShowOpenAds();
  bool GetShowCollapsible();
  bool GetShowNativeInter();
  bool GetShowBanner();
  void GetRemoteValue();

  void Start() override;

 private:
  Routine IEDelayGetData();
  void Apply();
  bool ReadBool(const char* key);
  std::string ReadString(const char* key);
};

}  // namespace hc
