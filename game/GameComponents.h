#pragma once

namespace hc {

// Puts every game component a scene file may name into the catalogue (after the engine's).
// A new component adds its line here.
void RegisterGameComponents();

}  // namespace hc
