// LocalizedText: keeps the Text on its object showing the translation of
// `term` in the current language (set when enabled and on every language
// change while enabled). An unknown term shows `term` itself, so a missing
// translation is visible rather than blank.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

class LocalizedText : public Behaviour {
public:
    LocalizedText() { hooks = 0; }
    LocalizedText(const LocalizedText& o) : Behaviour(o), term(o.term) {}

    std::string term;

    void SetTerm(std::string t);
    void Refresh();

    static void Describe(TypeBuilder<LocalizedText>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};

}  // namespace engine
