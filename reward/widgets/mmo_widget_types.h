// Registers the module's widgets (their template fields and named methods) with the engine's type registry.
// Idempotent; call once at start-up before loading the module's template.
#pragma once

namespace reward {

void RegisterMMOWidgetTypes();

}  // namespace reward
