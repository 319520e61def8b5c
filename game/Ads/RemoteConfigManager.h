#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/services/RemoteConfig.h"

namespace hc {

// Fetches the remote configuration two seconds after start and writes the ad policy into
// ManagerAds; values fetched before ManagerAds exists are applied as soon as it does. Values that
// make no sense (a wrong type, a negative countdown, a placement mode outside 0 to 3) are logged
// once each and replaced by the default.
class RemoteConfigManager : public MonoBehaviour {
 public:
  static constexpr float kFetchDelay = 2.f;  // seconds of game time after start
  static constexpr int kDefaultTimeShowAds = 30;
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
  void Update() override;

 private:
  Routine IEDelayGetData();
  void Apply();
  bool ReadBool(const char* key);
  std::string ReadString(const char* key);

  bool waiting_ = false;  // fetched and activated, with no ManagerAds to take the values yet
};

}  // namespace hc
