/*
 * Keeps one process-wide flag, so the first Initialize logs a line and later calls return without
 * effect.
 */
#include "engine/services/InGameAdvertising.h"

#include "engine/core/Log.h"

namespace hc {
namespace {
bool started = false;
}

void InGameAdvertising::Initialize() {
  if (started) return;
  started = true;
  Log::Info("In-game advertising: initialised (desktop stand-in, no placements)");
}

bool InGameAdvertising::initialized() { return started; }

}  // namespace hc
