// What every list cell of the module does to its editor-set parts: show or hide an object or a button, write a
// text, fill a bar. Each one does nothing when the template left the part unset, so a sparser template still
// loads. Main thread only.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace reward::cellparts {

inline void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
inline void Show(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* o = b.get()) o->gameObject().SetActive(on);
}
inline void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* o = t.get()) o->text = s;
}
// The bar's fill, clamped to [0, 1].
inline void Fill(const engine::Ref<engine::Image>& i, float f) {
    if (engine::Image* o = i.get()) o->SetFillAmount(std::clamp(f, 0.0f, 1.0f));
}
// v / t; an empty fill for a target of 0 or less (no division by 0).
inline float Ratio(int v, int t) { return t > 0 ? static_cast<float>(v) / static_cast<float>(t) : 0.0f; }
// The value-of-target text: "3/10".
inline std::string OfTargetText(int v, int t) { return std::to_string(v) + "/" + std::to_string(t); }
// Shown and active in the hierarchy (what a player sees).
inline bool Visible(const engine::Ref<engine::Button>& b) {
    engine::Button* o = b.get();
    return o && o->gameObject().activeInHierarchy();
}

}  // namespace reward::cellparts
