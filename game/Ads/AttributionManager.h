#pragma once

#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/services/Attribution.h"

namespace hc {

// Starts the attribution SDK with the game's app token (a build setting) and logs what it reports.
class AttributionManager : public MonoBehaviour {
 public:
  std::string appToken;  // defaults to the build setting
  static void Describe(Fields<AttributionManager>& f);

  AttributionManager();

  void AttributionChangedCallback(const AttributionInfo& attribution);
  void EventSuccessCallback(const EventSuccess& event);
  void EventFailureCallback(const EventFailure& event);
  void SessionSuccessCallback(const SessionSuccess& session);
  void SessionFailureCallback(const SessionFailure& session);
  void DeferredDeeplinkCallback(const std::optional<std::string>& deeplink);

  void Start() override;
};

}  // namespace hc
