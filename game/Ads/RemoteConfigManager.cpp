/*
 * Waits a short stretch of game time, fetches and activates the remote values, then checks them
 * and writes them into the ManagerAds instance. Control runs from Start through the delay
 * coroutine and the fetch to FetchComplete, which calls Apply once activation has reported back.
 * If there is no ManagerAds at that moment, waiting_ is set and Update applies the values in a
 * later frame. The getters read the service anew on each call and replace a value of the wrong
 * type or out of range with a default.
 */
#include "game/Ads/RemoteConfigManager.h"

#include "engine/data/Fields.h"
#include "game/Ads/AdsConst.h"
#include "game/Ads/ManagerAds.h"

namespace hc {

void RemoteConfigManager::Start() { StartCoroutine(IEDelayGetData()); }

Routine RemoteConfigManager::IEDelayGetData() {
  co_await WaitForSeconds(kFetchDelay);
  DelayGetData();
}

void RemoteConfigManager::DelayGetData() { FetchDataAsync(); }

void RemoteConfigManager::FetchDataAsync() {
  Log::Info("Fetching data...");
  // The callback holds a Ref and not a bare this, because the fetch may finish after the component
  // is gone; Get() is then null and the result is dropped.
  RemoteConfig::Get().FetchAsync(0, [self = Ref<RemoteConfigManager>(this)](TaskOutcome outcome) {
    if (RemoteConfigManager* m = self.Get()) m->FetchComplete(outcome);
  });
}

void RemoteConfigManager::FetchComplete(TaskOutcome fetchTask) {
  RemoteConfig& service = RemoteConfig::Get();
  const ConfigInfo& info = service.Info();
  // What happens next goes by the status the service recorded; the task's own outcome only picks
  // the log line at the end.
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        Log::Info("Fetch throttled until ", info.throttledEndTime);
      else
        Log::Info("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Success:
      // Fetched values take effect only once activated, so Apply has to wait for this callback.
      // The bool is ignored: Apply runs whichever result activation reports.
      service.ActivateAsync([self = Ref<RemoteConfigManager>(this)](bool) {
        if (RemoteConfigManager* m = self.Get()) m->Apply();
      });
      break;
  }
  if (fetchTask == TaskOutcome::Canceled)
    Log::Info("Fetch canceled.");
  else if (fetchTask == TaskOutcome::Faulted)
    Log::Info("Fetch encountered an error.");
  else
    Log::Info("Fetch completed successfully!");
}

void RemoteConfigManager::Update() {
  // Apply clears waiting_ on success, so a ManagerAds that arrives late is tuned once and not in
  // each frame.
  if (waiting_ && ManagerAds::ins) Apply();
}

void RemoteConfigManager::Apply() {
  ManagerAds* ads = ManagerAds::ins.Get();
  if (!ads) {
    // The flag doubles as a guard for the log: a further call while still waiting stays silent.
    if (!waiting_)
      Log::Info("RemoteConfigManager on '", gameObject()->name,
                "': there is no ManagerAds to tune yet; the remote values wait for it");
    waiting_ = true;
    return;
  }
  waiting_ = false;
  ads->timeShowAds = GetTimeShowAds();
  ads->showOpenAds = GetShowOpenAds();
  ads->showCollapsible(GetShowCollapsible());
  ads->showNativeInter = GetShowNativeInter();
  ads->showBanner = GetShowBanner();
  // Looks the manager up again by itself, so it can also be called apart from Apply.
  GetRemoteValue();
  Log::Info("Remote data loaded and ready (last fetch time ", RemoteConfig::Get().Info().fetchTime,
            ").");
}

int RemoteConfigManager::GetTimeShowAds() {
  const ConfigValue v = RemoteConfig::Get().GetValue(AdsConst::KEY_TIME_SHOW_ADS);
  // A missing key passes this test without a warning, reads as 0 and gets the default at the
  // bottom.
  if (v.present() && !v.IsLong()) {
    Log::Warning("Remote config: \"", AdsConst::KEY_TIME_SHOW_ADS, "\" is ", v.Describe(),
                 ", not a whole number of seconds; ", kDefaultTimeShowAds, " s is used");
    return kDefaultTimeShowAds;
  }
  // Read as a 64-bit integer and narrowed to 32 bits; only 0 (also a missing key) means "unset".
  const int64_t seconds = v.LongValue();
  // For example, 4294967341 becomes 45 and is accepted, 4294967296 becomes 0 and gives the
  // default, and 3000000000 becomes -1294967296, which the second half of the next test catches.
  const auto narrowed = static_cast<int32_t>(seconds);  // modulo 2^32
  if (seconds < 0 || narrowed < 0) {
    Log::Warning("Remote config: \"", AdsConst::KEY_TIME_SHOW_ADS, "\" is ", seconds,
                 " s, a countdown cannot be negative; ", kDefaultTimeShowAds, " s is used");
    return kDefaultTimeShowAds;
  }
  return narrowed == 0 ? kDefaultTimeShowAds : narrowed;
}

int RemoteConfigManager::GetShowOpenAds() {
  const ConfigValue v = RemoteConfig::Get().GetValue(AdsConst::KEY_ACTIVE_OPEN_ADS);
  const int64_t mode = v.LongValue();
  // The range is tested on the 64-bit value, before the cast: 4294967297 is refused here and
  // cannot wrap round to mode 1. A missing key reads as 0, a valid mode, and logs nothing.
  if ((v.present() && !v.IsLong()) || mode < 0 || mode > 3) {
    Log::Warning("Remote config: \"", AdsConst::KEY_ACTIVE_OPEN_ADS, "\" is ", v.Describe(),
                 ", not a mode from 0 to 3; 0 (the app-open ad) is used");
    return 0;
  }
  return static_cast<int>(mode);
}

bool RemoteConfigManager::ReadBool(const char* key) {
  const ConfigValue v = RemoteConfig::Get().GetValue(key);
  // Only a value that is present with another type is reported; an absent key is no error.
  if (v.present() && !v.IsBoolean())
    Log::Warning("Remote config: \"", key, "\" is ", v.Describe(),
                 ", not true or false; false is used");
  return v.BooleanValue();
}

std::string RemoteConfigManager::ReadString(const char* key) {
  const ConfigValue v = RemoteConfig::Get().GetValue(key);
  if (v.present() && !v.IsString())
    Log::Warning("Remote config: \"", key, "\" is ", v.Describe(), ", not a text; empty is used");
  return v.StringValue();
}

bool RemoteConfigManager::GetShowCollapsible() {
  return ReadBool(AdsConst::KEY_ACTIVE_COLLAPSE_BANNER);
}
bool RemoteConfigManager::GetShowNativeInter() { return ReadBool(AdsConst::KEY_ACTIVE_NATIVE); }
bool RemoteConfigManager::GetShowBanner() { return ReadBool(AdsConst::KEY_SHOW_BANNER); }

void RemoteConfigManager::GetRemoteValue() {
  ManagerAds* ads = ManagerAds::ins.Get();
  if (!ads) return;
  ads->v1 = ReadBool(AdsConst::KEY_V1);
  ads->v2 = ReadBool(AdsConst::KEY_V2);
  ads->v3 = ReadBool(AdsConst::KEY_V3);
  ads->ctaPos = ReadString(AdsConst::KEY_CTA_POS);
  ads->setCloseButtonSize = ReadString(AdsConst::KEY_CLOSE_BUTTON_SIZE);
  // Comes last because the five values above must be stored before the manager acts on them.
  ads->SetControlParram();
}

void RemoteConfigManager::Describe(Fields<RemoteConfigManager>& f) {
  f.Method("FetchDataAsync", &RemoteConfigManager::FetchDataAsync);
}

}  // namespace hc
