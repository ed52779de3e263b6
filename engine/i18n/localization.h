// Localisation: translation tables (term -> text per language) and the
// current language, process-wide.
//
// Tables load from text, merged into what is loaded already (a later table
// overrides the same term and language):
//   - TSV: a header row "Term<TAB>Chinese<TAB>English...", then one row per
//     term; "\n", "\t" and "\\" inside cells are escapes; blank lines and
//     lines starting with '#' are skipped;
//   - JSON: { "languages": ["Chinese", "English"],
//             "terms": { "term": ["中文", "English"] or { "English": "..." } } }.
// A malformed table is refused whole with an error and changes nothing.
//
// The current language: set by SetLanguage; otherwise the value of the
// environment variable HC_LANGUAGE when it names a loaded language;
// otherwise the first language of the first table. The fallback language
// (default: the first language) answers terms that the current one lacks or
// leaves empty.
//
// Thread-safe (one mutex); Get returns copies.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Localization {
public:
    enum class Format { Auto, Tsv, Json };

    // False with `error` (line or reason) when the text is not a valid table.
    static bool Load(const std::string& text, Format format = Format::Auto, std::string* error = nullptr);
    // A table file through Resources (content/resources/...); ".json" -> JSON, else TSV.
    static bool LoadResource(const std::string& path, std::string* error = nullptr);
    // Drops every table and the chosen language.
    static void Reset();

    // The translation in the current language, then the fallback language;
    // "" when the term is unknown or empty in both.
    static std::string Get(const std::string& term);
    // The same, with `missing` when there is no translation.
    static std::string GetOr(const std::string& term, const std::string& missing);
    // The exact cell, without fallback.
    static std::optional<std::string> Find(const std::string& term, const std::string& language);
    static bool HasTerm(const std::string& term);

    static std::string CurrentLanguage();
    // False (nothing changes) when no table has that language.
    static bool SetLanguage(const std::string& language);
    static std::string FallbackLanguage();
    static bool SetFallbackLanguage(const std::string& language);
    static std::vector<std::string> Languages();
    static std::vector<std::string> Terms();

    // Called (on the thread that changed it) after the current language changes.
    static int AddLanguageListener(std::function<void()> fn);
    static void RemoveLanguageListener(int id);

    // Environment variable naming the start-up language.
    static constexpr const char* kLanguageEnv = "HC_LANGUAGE";
};

}  // namespace engine
