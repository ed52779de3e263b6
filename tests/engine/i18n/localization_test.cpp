/*
 * Checks how texts are loaded by term and language and how they reach a label on screen. Tables in
 * tab-separated or JSON form merge into one static store, where a lookup tries the current
 * language and then the fallback. Because that store outlives a test, the fixture resets it before
 * and after each one. The last test follows the whole path, from a file under a resource root
 * through LocalizedText to the Text beside it.
 */
#include "engine/i18n/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/i18n/localized_text.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// The header names the languages, and the comment and blank lines are skipped. The doubled
// backslashes put a backslash and a letter into the table, which loading turns into a real newline
// or tab. only_cn has an empty English cell, to exercise the fallback.
const char* kTsv =
    "Term\tChinese\tEnglish\n"
    "# comment\n"
    "\n"
    "start\t\xE5\xBC\x80\xE5\xA7\x8B\tStart\n"
    "lan\tCN\tEN\n"
    "only_cn\t\xE4\xB8\xAD\t\n"
    "two_lines\ta\\nb\tone\\ntwo\\ttab\n";

class LocalizationTables : public ::testing::Test {
protected:
    void SetUp() override {
        // A variable left set in the shell could choose another start language, so it is cleared
        // along with the stored state.
        unsetenv(Localization::kLanguageEnv);
        Localization::Reset();
    }
    void TearDown() override {
        unsetenv(Localization::kLanguageEnv);
        Localization::Reset();
    }
};

TEST_F(LocalizationTables, LookupInCurrentLanguageWithFallbackAndMissing) {
    std::string err;
    ASSERT_TRUE(Localization::Load(kTsv, Localization::Format::Auto, &err)) << err;
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"Chinese", "English"}));
    EXPECT_EQ(Localization::CurrentLanguage(), "Chinese");  // the first column
    EXPECT_EQ(Localization::Get("start"), "\xE5\xBC\x80\xE5\xA7\x8B");
    ASSERT_TRUE(Localization::SetLanguage("English"));
    struct Case {
        const char* term;
        const char* expected;
    };
    for (Case c : {Case{"start", "Start"}, Case{"lan", "EN"}, Case{"only_cn", "\xE4\xB8\xAD"},  // empty: fallback
                   Case{"two_lines", "one\ntwo\ttab"}, Case{"unknown", ""}})
        EXPECT_EQ(Localization::Get(c.term), c.expected) << c.term;
    EXPECT_EQ(Localization::GetOr("unknown", "?"), "?");
    // Find reads exactly the language asked for, without the fallback that Get uses: the cell
    // exists but is empty, so the result is an empty text and not nullopt.
    EXPECT_EQ(Localization::Find("only_cn", "English"), std::optional<std::string>(""));
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTables, JsonTablesMergeAndOverride) {
    ASSERT_TRUE(Localization::Load(kTsv));
    std::string err;
    // Shows both ways to write a term: start names its language, while quit lists its texts in the
    // order of languages. English is already known, so only French is added, at the end, and start
    // keeps its Chinese text.
    ASSERT_TRUE(Localization::Load(R"({"languages": ["English", "French"],
        "terms": {"start": {"English": "Go"}, "quit": ["Quit", "Quitter"]}})",
                                   Localization::Format::Auto, &err))
        << err;
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"Chinese", "English", "French"}));
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("start"), "Go");
    EXPECT_EQ(Localization::Get("quit"), "Quit");
    Localization::SetLanguage("French");
    EXPECT_EQ(Localization::Get("quit"), "Quitter");
    EXPECT_EQ(Localization::Get("lan"), "CN");  // fallback: the first language
    ASSERT_TRUE(Localization::SetFallbackLanguage("English"));
    EXPECT_EQ(Localization::Get("lan"), "EN");
}

TEST_F(LocalizationTables, MalformedTablesAreRefusedWhole) {
    ASSERT_TRUE(Localization::Load(kTsv));
    struct Case {
        const char* text;
        const char* why;
    };
    for (Case c : {Case{"Term\n", "header without languages"}, Case{"Term\tEnglish\n\tempty term\n", "empty term"},
                   Case{"Term\tEnglish\nstart\tA\tB\n", "too many cells"}, Case{"{\"languages\": [", "broken JSON"},
                   Case{R"({"languages": ["English"], "terms": {"start": ["a", "b"]}})", "more texts than languages"},
                   Case{R"({"languages": ["English"], "terms": {"start": {"German": "x"}}})", "unknown language"},
                   Case{"# only a comment\n", "no header"}}) {
        // Declared inside the loop so that a message from an earlier case cannot pass for this
        // one's.
        std::string err;
        EXPECT_FALSE(Localization::Load(c.text, Localization::Format::Auto, &err)) << c.why;
        EXPECT_FALSE(err.empty()) << c.why;
    }
    Localization::SetLanguage("English");
    // One of the refused tables gives start the text A before its extra cell, so a partly applied
    // table would show here.
    EXPECT_EQ(Localization::Get("start"), "Start");  // nothing changed
    EXPECT_EQ(Localization::Languages().size(), 2u);
}

TEST_F(LocalizationTables, EnvironmentChoosesTheStartLanguageWhenKnown) {
    ASSERT_TRUE(Localization::Load(kTsv));
    setenv(Localization::kLanguageEnv, "English", 1);
    // The variable is set after Load and changed again between calls, so the choice is not fixed
    // at loading.
    EXPECT_EQ(Localization::Get("start"), "Start");
    setenv(Localization::kLanguageEnv, "Klingon", 1);
    EXPECT_EQ(Localization::CurrentLanguage(), "Chinese");
    setenv(Localization::kLanguageEnv, "English", 1);
    Localization::SetLanguage("Chinese");  // an explicit choice wins
    EXPECT_EQ(Localization::CurrentLanguage(), "Chinese");
}

TEST_F(LocalizationTables, LoadsFromResourcesAndRelabelsTextsOnLanguageChange) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("hc_i18n_" + std::to_string(::getpid()));
    fs::create_directories(dir / "i18n");
    std::ofstream(dir / "i18n" / "terms.tsv") << kTsv;
    auto oldRoots = Resources::Roots();
    Resources::SetRoots({dir.string()});
    std::string err;
    EXPECT_TRUE(Localization::LoadResource("i18n/terms.tsv", &err)) << err;
    EXPECT_FALSE(Localization::LoadResource("i18n/none.tsv", &err));
    // The roots are shared by the whole program, so the old ones are put back for other tests.
    Resources::SetRoots(oldRoots);
    fs::remove_all(dir);

    RegisterUiTypes();
    World world;
    GameObject& g = world.CreateObject("Label");
    g.AddComponent<RectTransform>();
    auto& text = g.AddComponent<Text>();
    auto& loc = g.AddComponent<LocalizedText>();
    loc.SetTerm("start");
    EXPECT_EQ(text.text, "\xE5\xBC\x80\xE5\xA7\x8B");
    Localization::SetLanguage("English");
    EXPECT_EQ(text.text, "Start");
    loc.SetTerm("no_such_term");
    // The label shows an unknown term as itself, though Get returns an empty text for it.
    EXPECT_EQ(text.text, "no_such_term");
    g.SetActive(false);  // no longer listening
    // Written to the field directly, without SetTerm, so the label could change only through the
    // language change that follows. Were it still listening, it would then show the Chinese text
    // of start.
    loc.term = "start";
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(text.text, "no_such_term");
}

}  // namespace
}  // namespace engine
