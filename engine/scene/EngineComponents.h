#pragma once

namespace hc {

// Puts every engine component a scene file may name into the catalogue, and lets the field
// tables look assets up by name. Safe to call more than once.
void RegisterEngineComponents();

}  // namespace hc
