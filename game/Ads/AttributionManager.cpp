/*
 * Configures the attribution SDK at Start and turns each of its answers into log lines. The config
 * carries six callbacks that forward to the matching member function, and these pass their
 * optional text fields to a shared helper that prints just the ones present. Nothing from the
 * answers is stored; the app token is the component's one described field and has to be in place
 * before Start reads it.
 */
#include "game/Ads/AttributionManager.h"

#include <initializer_list>
#include <utility>

#include "engine/data/Fields.h"
#include "game/Ads/AdSettings.h"

namespace hc {
namespace {

using Line = std::pair<const char*, const std::optional<std::string>*>;

// The headline, then each field that is present as its prefix and value.
void Report(const char* headline, std::initializer_list<Line> lines) {
  Log::Info(headline);
  // The list holds pointers to the caller's optionals, so they are read at once and not kept. A
  // session success with a message and an adid but no timestamp or JSON gives three lines: the
  // headline, the message and the adid.
  for (const auto& [prefix, value] : lines)
    if (*value) Log::Info(prefix, **value);
}

}  // namespace

AttributionManager::AttributionManager() : appToken(AdSettings::Get().appToken) {}

void AttributionManager::Start() {
  AttributionConfig config;
  config.appToken = appToken;
  config.environment = AttributionEnvironment::Production;
  config.logLevel = AttributionLogLevel::Verbose;
  // The callbacks capture a Ref and not a bare this, since the SDK may answer after the component
  // is gone; each asks Get() first and drops the answer on null.
  Ref<AttributionManager> self(this);
  config.eventSuccess = [self](const EventSuccess& e) {
    if (auto* m = self.Get()) m->EventSuccessCallback(e);
  };
  config.eventFailure = [self](const EventFailure& e) {
    if (auto* m = self.Get()) m->EventFailureCallback(e);
  };
  config.sessionSuccess = [self](const SessionSuccess& s) {
    if (auto* m = self.Get()) m->SessionSuccessCallback(s);
  };
  config.sessionFailure = [self](const SessionFailure& s) {
    if (auto* m = self.Get()) m->SessionFailureCallback(s);
  };
  config.deferredDeeplink = [self](const std::optional<std::string>& link) {
    if (auto* m = self.Get()) m->DeferredDeeplinkCallback(link);
  };
  config.attributionChanged = [self](const AttributionInfo& a) {
    if (auto* m = self.Get()) m->AttributionChangedCallback(a);
  };
  // The config is moved away here, so its fields and callbacks have to be set above this line.
  Attribution::Get().Start(std::move(config));
}

void AttributionManager::AttributionChangedCallback(const AttributionInfo& a) {
  Report("Attribution changed!", {{"Tracker name: ", &a.trackerName},
                                  {"Tracker token: ", &a.trackerToken},
                                  {"Network: ", &a.network},
                                  {"Campaign: ", &a.campaign},
                                  {"Adgroup: ", &a.adgroup},
                                  {"Creative: ", &a.creative},
                                  {"Click label: ", &a.clickLabel}});
  // The adid is not among the fields logged above, so it is asked for separately and arrives in
  // its own callback. The lambda captures nothing and so needs no Ref.
  Attribution::Get().GetAdid([](const std::string& adid) {
    if (!adid.empty()) Log::Info("ADID: ", adid);
  });
}

void AttributionManager::EventSuccessCallback(const EventSuccess& e) {
  Report("Event tracked successfully!", {{"Message: ", &e.message},
                                         {"Timestamp: ", &e.timestamp},
                                         {"Adid: ", &e.adid},
                                         {"EventToken: ", &e.eventToken},
                                         {"CallbackId: ", &e.callbackId},
                                         {"JsonResponse: ", &e.jsonResponse}});
}

void AttributionManager::EventFailureCallback(const EventFailure& e) {
  Report("Event tracking failed!", {{"Message: ", &e.message},
                                    {"Timestamp: ", &e.timestamp},
                                    {"Adid: ", &e.adid},
                                    {"EventToken: ", &e.eventToken},
                                    {"CallbackId: ", &e.callbackId},
                                    {"JsonResponse: ", &e.jsonResponse}});
  // willRetry is a plain flag and not an optional text, so it cannot go through Report.
  Log::Info("WillRetry: ", e.willRetry ? "True" : "False");
}

void AttributionManager::SessionSuccessCallback(const SessionSuccess& s) {
  Report("Session tracked successfully!", {{"Message: ", &s.message},
                                           {"Timestamp: ", &s.timestamp},
                                           {"Adid: ", &s.adid},
                                           {"JsonResponse: ", &s.jsonResponse}});
}

void AttributionManager::SessionFailureCallback(const SessionFailure& s) {
  Report("Session tracking failed!", {{"Message: ", &s.message},
                                      {"Timestamp: ", &s.timestamp},
                                      {"Adid: ", &s.adid},
                                      {"JsonResponse: ", &s.jsonResponse}});
  Log::Info("WillRetry: ", s.willRetry ? "True" : "False");
}

void AttributionManager::DeferredDeeplinkCallback(const std::optional<std::string>& deeplink) {
  Log::Info("Deferred deeplink reported!");
  // An absent link gets a line of its own, where Report would silently leave it out.
  if (deeplink)
    Log::Info("Deeplink URL: ", *deeplink);
  else
    Log::Info("Deeplink URL is null!");
}

void AttributionManager::Describe(Fields<AttributionManager>& f) {
  f.Add("appToken", &AttributionManager::appToken);
}

}  // namespace hc
