// The UI module: include this for everything.
//
// Every type is registered (with its content fields and methods) by
// RegisterUiTypes(); call it once at start-up before loading UI content.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/events.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Registers every UI type (and LocalizedText of engine/i18n) with the TypeRegistry (idempotent).
void RegisterUiTypes();

}  // namespace engine
