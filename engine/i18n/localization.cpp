/*
 * Holds the translation tables for the whole process behind one mutex and answers lookups from
 * them. Load parses a text into local tables first and merges them under the lock only when all of
 * it parsed, so a bad file changes nothing. A lookup tries the current language, then the
 * fallback, then the caller's default. Helpers that take a Tables reference expect the lock to be
 * held already. Language listeners run after it is released, so they may call back into
 * Localization.
 */
#include "engine/i18n/localization.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/json_read.h"

namespace engine {

namespace {

struct Tables {
    std::mutex m;
    std::vector<std::string> languages;
    std::map<std::string, std::map<std::string, std::string>> terms;  // term -> language -> text
    std::string current;                                              // empty: not chosen yet
    std::string fallback;                                             // empty: the first language
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};

Tables& T() {
    static Tables t;
    return t;
}

using Parsed = std::map<std::string, std::map<std::string, std::string>>;

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n' || n == 't' || n == '\\') {
                out += n == 'n' ? '\n' : n == 't' ? '\t' : '\\';
                // Skips the escaped character too: in the three characters \\n the second
                // backslash is used up, so the result is a backslash and the letter n, not a line
                // break.
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Keeps empty cells, so n tabs give n + 1 cells: "a", tab, tab, "b" yields "a", "" and "b". Cell
// positions must match the header's columns.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

// Reads a header row of languages, then one row per term. On failure langs and out may be partly
// filled; Load discards them.
bool ParseTsv(const std::string& text, std::vector<std::string>& langs, Parsed& out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
        if (line.empty() || line[0] == '#') continue;
        auto cells = SplitTabs(line);
        if (!header) {
            if (cells.size() < 2) return fail("the header needs a term column and at least one language");
            for (size_t i = 1; i < cells.size(); ++i) {
                if (cells[i].empty()) return fail("empty language name in the header");
                langs.push_back(cells[i]);
            }
            header = true;
            continue;
        }
        if (cells[0].empty()) return fail("empty term");
        if (cells.size() > langs.size() + 1) return fail("more cells than languages");
        // Column 0 is the term, so cell i belongs to language i - 1. A short row leaves its last
        // languages without an entry, while an empty cell stores an empty text. A repeated term
        // overwrites the languages it gives again.
        for (size_t i = 1; i < cells.size(); ++i) out[cells[0]][langs[i - 1]] = Unescape(cells[i]);
        if (cells.size() == 1) out[cells[0]];  // a term without translations yet
    }
    if (!header) return fail("no header row");
    return true;
}

bool ParseJson(const std::string& text, std::vector<std::string>& langs, Parsed& out, std::string* error) {
    std::string parseError;
    // The engine:: prefix is needed: an unqualified name would find this four-argument function
    // and hide the two-argument parser.
    nlohmann::json j = engine::ParseJson(text, &parseError);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (j.is_discarded()) return fail(parseError);
    if (!j.is_object() || !j.contains("languages") || !j["languages"].is_array() || !j.contains("terms") ||
        !j["terms"].is_object())
        return fail("expected {\"languages\": [...], \"terms\": {...}}");
    for (auto& l : j["languages"]) {
        if (!l.is_string() || l.get<std::string>().empty()) return fail("language names must be texts");
        langs.push_back(l.get<std::string>());
    }
    for (auto& [term, v] : j["terms"].items()) {
        // Creates the row even when the value is an empty list or object, so the term still exists
        // without translations.
        auto& row = out[term];
        if (v.is_array()) {
            // Texts in a list are matched to languages by position. This check keeps langs[i] in
            // range; a shorter list is allowed.
            if (v.size() > langs.size()) return fail("term '" + term + "' has more texts than languages");
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string()) return fail("term '" + term + "': texts must be strings");
                row[langs[i]] = v[i].get<std::string>();
            }
        } else if (v.is_object()) {
            for (auto& [lang, s] : v.items()) {
                if (!s.is_string()) return fail("term '" + term + "': texts must be strings");
                bool known = false;
                for (auto& l : langs) known = known || l == lang;
                // An object may only name languages listed under "languages"; otherwise a mistyped
                // name would be stored where no listed language finds it.
                if (!known) return fail("term '" + term + "': unknown language '" + lang + "'");
                row[lang] = s.get<std::string>();
            }
        } else {
            return fail("term '" + term + "' must map to a list or an object");
        }
    }
    return true;
}

bool Known(const Tables& t, const std::string& lang) {
    for (auto& l : t.languages)
        if (l == lang) return true;
    return false;
}

// Caller holds the lock.
std::string CurrentLocked(Tables& t) {
    // An explicit choice wins, then the environment variable if it names a loaded language, then
    // the first language loaded. Nothing is stored here, so until SetLanguage is called the answer
    // can change as tables are loaded.
    if (!t.current.empty()) return t.current;
    if (const char* env = std::getenv(Localization::kLanguageEnv); env && Known(t, env)) return env;
    return t.languages.empty() ? std::string() : t.languages.front();
}

std::string FallbackLocked(const Tables& t) {
    if (!t.fallback.empty()) return t.fallback;
    return t.languages.empty() ? std::string() : t.languages.front();
}

// Null means that there is no entry, which differs from an entry with an empty text. The pointer
// leads into the tables, so callers copy the text before they release the lock.
const std::string* Cell(const Tables& t, const std::string& term, const std::string& lang) {
    auto it = t.terms.find(term);
    if (it == t.terms.end()) return nullptr;
    auto c = it->second.find(lang);
    return c == it->second.end() ? nullptr : &c->second;
}

// Calls copies of the listeners with the lock released, since a listener that reads a text would
// otherwise deadlock. One removed by another listener during this pass is still called.
void NotifyLanguage() {
    std::vector<std::function<void()>> fns;
    {
        std::lock_guard<std::mutex> l(T().m);
        for (auto& [id, fn] : T().listeners) fns.push_back(fn);
    }
    for (auto& fn : fns) fn();
}

}  // namespace

bool Localization::Load(const std::string& text, Format format, std::string* error) {
    if (format == Format::Auto) {
        size_t i = text.find_first_not_of(" \t\r\n");
        // JSON tables must be an object, so a leading brace after white space is enough to tell
        // them from TSV.
        format = (i != std::string::npos && text[i] == '{') ? Format::Json : Format::Tsv;
    }
    std::vector<std::string> langs;
    Parsed parsed;
    bool ok = format == Format::Json ? ParseJson(text, langs, parsed, error) : ParseTsv(text, langs, parsed, error);
    if (!ok) return false;
    std::lock_guard<std::mutex> l(T().m);
    Tables& t = T();
    // Languages keep the order in which they were first loaded; the very first one is the default
    // for both current and fallback.
    for (auto& lang : langs)
        if (!Known(t, lang)) t.languages.push_back(lang);
    // Merges cell by cell: a later load replaces the texts it brings, empty ones included, and
    // leaves the others alone.
    for (auto& [term, row] : parsed)
        for (auto& [lang, s] : row) t.terms[term][lang] = s;
    // The loop above never touches a term whose row is empty, so it is added here for HasTerm and
    // Terms to report.
    for (auto& [term, row] : parsed)
        if (row.empty()) t.terms[term];
    return true;
}

bool Localization::LoadResource(const std::string& path, std::string* error) {
    auto text = Resources::LoadText(path, error);
    if (!text) return false;
    // The length check comes first because size() - 5 would wrap around on a shorter path.
    bool json = path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    std::string why;
    if (!Load(*text, json ? Format::Json : Format::Auto, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return true;
}

// Listeners and their id counter survive a reset, so ids already handed out stay valid. Nobody is
// notified.
void Localization::Reset() {
    std::lock_guard<std::mutex> l(T().m);
    T().languages.clear();
    T().terms.clear();
    T().current.clear();
    T().fallback.clear();
}

std::string Localization::Get(const std::string& term) { return GetOr(term, std::string()); }

std::string Localization::GetOr(const std::string& term, const std::string& missing) {
    std::lock_guard<std::mutex> l(T().m);
    Tables& t = T();
    const std::string* s = Cell(t, term, CurrentLocked(t));
    // An empty text counts as untranslated: with current "de" and fallback "en", an empty "de"
    // cell gives the "en" text. Find, in contrast, returns the empty text.
    if (!s || s->empty()) s = Cell(t, term, FallbackLocked(t));
    if (!s || s->empty()) return missing;
    return *s;
}

std::optional<std::string> Localization::Find(const std::string& term, const std::string& language) {
    std::lock_guard<std::mutex> l(T().m);
    const std::string* s = Cell(T(), term, language);
    return s ? std::optional<std::string>(*s) : std::nullopt;
}

bool Localization::HasTerm(const std::string& term) {
    std::lock_guard<std::mutex> l(T().m);
    return T().terms.count(term) > 0;
}

std::string Localization::CurrentLanguage() {
    std::lock_guard<std::mutex> l(T().m);
    return CurrentLocked(T());
}

bool Localization::SetLanguage(const std::string& language) {
    {
        std::lock_guard<std::mutex> l(T().m);
        if (!Known(T(), language)) return false;
        // Compared with the language in effect, not with the stored choice. Choosing the default
        // "en" explicitly stores it but calls no listener, because the texts do not change.
        bool same = CurrentLocked(T()) == language;
        T().current = language;
        if (same) return true;
    }
    NotifyLanguage();
    return true;
}

std::string Localization::FallbackLanguage() {
    std::lock_guard<std::mutex> l(T().m);
    return FallbackLocked(T());
}

bool Localization::SetFallbackLanguage(const std::string& language) {
    std::lock_guard<std::mutex> l(T().m);
    if (!Known(T(), language)) return false;
    T().fallback = language;
    return true;
}

std::vector<std::string> Localization::Languages() {
    std::lock_guard<std::mutex> l(T().m);
    return T().languages;
}

std::vector<std::string> Localization::Terms() {
    std::lock_guard<std::mutex> l(T().m);
    std::vector<std::string> out;
    // The map is ordered by key, so the terms come out sorted rather than in file order.
    for (auto& [term, row] : T().terms) out.push_back(term);
    return out;
}

int Localization::AddLanguageListener(std::function<void()> fn) {
    std::lock_guard<std::mutex> l(T().m);
    // Ids only count up, so a removed listener's id is not given to a later one.
    int id = T().nextListener++;
    T().listeners.emplace_back(id, std::move(fn));
    return id;
}

void Localization::RemoveLanguageListener(int id) {
    std::lock_guard<std::mutex> l(T().m);
    auto& ls = T().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it)
        if (it->first == id) {
            // Erasing invalidates the iterator, so the loop must end here. An unknown id removes
            // nothing.
            ls.erase(it);
            return;
        }
}

}  // namespace engine
