// Registers every type of the module's templates (screens, the manager, widgets) with the engine's type
// registry, so that mmo/prefabs can be built. Idempotent; a host calls it once before the module's first use.
#pragma once

namespace reward {

void RegisterMMOTypes();

}  // namespace reward
