/*
 * Writes the translation of a term into the sibling Text, at once when the term is set and again
 * on enable and on each language change through a listener held between OnEnable and OnDisable.
 */
#include "engine/i18n/localized_text.h"

#include "engine/i18n/localization.h"
#include "engine/ui/text.h"

namespace engine {

void LocalizedText::SetTerm(std::string t) {
    term = std::move(t);
    Refresh();
}

void LocalizedText::Refresh() {
    // Without an owner SetTerm just stores the term.
    if (!HasOwner()) return;
    if (Text* text = GetComponent<Text>()) text->text = Localization::GetOr(term, term);
}

void LocalizedText::OnEnable() {
    Refresh();
    // Id 0 means unregistered, so a repeated enable adds no second listener.
    if (listener_) return;
    // The listener only holds a weak handle: a destroyed label is skipped.
    Ref<LocalizedText> self(this);
    listener_ = Localization::AddLanguageListener([self] {
        if (LocalizedText* l = self.get(); l && !l->IsDestroyed()) l->Refresh();
    });
}

void LocalizedText::OnDisable() {
    if (listener_) Localization::RemoveLanguageListener(listener_);
    listener_ = 0;
}

void LocalizedText::Describe(TypeBuilder<LocalizedText>& t) {
    t.Field("term", &LocalizedText::term);
    t.Method("Refresh", &LocalizedText::Refresh);
}

}  // namespace engine
