/*
 * Registers the caged bird's reference so that scene files can set it.
 */
#include "game/Components/Object/ParrotAttack/Parrot.h"

#include "engine/data/Fields.h"

namespace hc {

void Parrot::Describe(Fields<Parrot>& f) { f.Add("realParrot", &Parrot::realParrot); }

}  // namespace hc
