#pragma once

#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/services/StringTable.h"

namespace hc {

// The way a component shows localized texts: load the table "Game" when it is enabled and again
// on every language change while it is enabled; a disabled component catches up when enabled.
//
//   void OnEnable() override { strings.Enable(this, [this] { return LoadStrings(); }); }
//   void OnDisable() override { strings.Disable(); }
//   Routine LoadStrings() {
//     co_await LocalizedStrings::LoadTable([this](const StringTable& t) { ... });
//   }
class LocalizedStrings {
 public:
  static constexpr const char* TableName = "Game";

  LocalizedStrings() = default;
  LocalizedStrings(const LocalizedStrings&) {}  // a copied component subscribes on its own
  LocalizedStrings& operator=(const LocalizedStrings&) = delete;
  ~LocalizedStrings() { Disable(); }

  // Starts the load now (unless startNow is false: the popups load when they are set up) and
  // reloads on each language change until Disable.
  void Enable(MonoBehaviour* owner, std::function<Routine()> loadStrings, bool startNow = true);
  void Disable();

  // Requests the table and waits for it; on success calls onLoaded, on failure logs
  // "Could not load String Table\n" and the request's failure text. A callback written inside the
  // co_await captures only `this` or references (see detail::SafeCondition in Routine.h).
  template <typename F>
  static Routine LoadTable(F&& onLoaded) {
    static_assert(detail::SafeCondition<F>,
                  "capture only this or references, or name the callback");
    return LoadTableThen(std::function<void(const StringTable&)>(std::forward<F>(onLoaded)));
  }
  static std::string GetLocalizedString(const StringTable& table, const std::string& key);

 private:
  static Routine LoadTableThen(std::function<void(const StringTable&)> onLoaded);

  Ref<MonoBehaviour> owner_;
  std::function<Routine()> load_;
  uint64_t token_ = 0;
};

}  // namespace hc
