/*
 * Builds small zip archives in memory, opens them as asset bundles, scrambled or plain, and checks
 * what is served and what is refused. A refusal has to give a null bundle together with an error
 * text, which most tests match by a fragment. Damage is done at known places or by generators with
 * fixed seeds, so a failure repeats on the next run. The remaining tests cover the cache shared
 * between threads, the size limits and the log lines of failed loads.
 */
#include "engine/assets/bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "media.h"

namespace {

using testmedia::Bytes;
const engine::ScrambleKey kKey = {0x5a, 0x3c, 0x9e, 0x17};

// Takes the bytes by value, so one archive can be scrambled for several cases and the caller's
// copy stays plain.
Bytes Scrambled(Bytes b, const engine::ScrambleKey& key = kKey) {
    engine::ScrambleXor(b, key);
    return b;
}

TEST(AssetBundle, OpensAScrambledArchiveAndServesEntriesByName) {
    Bytes zip = testmedia::Zip({{"readme.txt", testmedia::Text("hello")},
                                {"fx/flame.json", testmedia::Text(R"({"name": "Flame"})")},
                                {"raw.bin", Bytes{0, 1, 2, 255}}});
    std::string error;
    auto bundle = engine::AssetBundle::OpenScrambled(Scrambled(zip), kKey, &error);
    ASSERT_TRUE(bundle) << error;
    // The names come back sorted, not in the order in which the entries were added.
    EXPECT_EQ(bundle->Names(), (std::vector<std::string>{"fx/flame.json", "raw.bin", "readme.txt"}));
    EXPECT_EQ(bundle->LoadText("readme.txt"), "hello");
    EXPECT_EQ(bundle->LoadBytes("raw.bin"), (Bytes{0, 1, 2, 255}));
    EXPECT_TRUE(bundle->Contains("fx/flame.json"));
    EXPECT_FALSE(bundle->Contains("flame.json"));
}

TEST(AssetBundle, RefusesDamagedOrHostileArchivesCleanly) {
    const Bytes good = testmedia::Zip({{"a.txt", testmedia::Text(std::string(4000, 'a'))},
                                       {"dir/b.txt", testmedia::Text("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")}},
                                      /*store=*/true);
    Bytes random(2048);
    std::mt19937 rng(7);
    for (auto& b : random) b = static_cast<uint8_t>(rng());
    Bytes flipped = good;  // damage stored content: the CRC check must catch it
    // A zip local header has 30 fixed bytes and is followed by the name, here the 5 letters of
    // "a.txt"; 100 more lands well inside the 4000 stored bytes of content.
    flipped[30 + 5 + 100] ^= 0xFF;

    struct Case {
        const char* name;
        Bytes scrambled;
        engine::ScrambleKey key;
        const char* expect;  // fragment of the error
    };
    // A zip is found through the directory at its end, and its closing record is 22 bytes long, so
    // cutting even 10 bytes makes it unreadable. The wrong key differs from kKey in the last byte
    // only. The path rows are intact archives, refused for an entry name that climbs out of the
    // root, is absolute or uses a drive or backslashes.
    const std::vector<Case> cases = {
        {"empty", {}, kKey, "empty"},
        {"truncated to half", Scrambled(Bytes(good.begin(), good.begin() + good.size() / 2)), kKey, "archive"},
        {"tail cut off", Scrambled(Bytes(good.begin(), good.end() - 10)), kKey, "archive"},
        {"random bytes", random, kKey, "archive"},
        {"wrong key", Scrambled(good, {0x5a, 0x3c, 0x9e, 0x18}), kKey, "archive"},
        {"not scrambled", good, kKey, "archive"},
        {"content damaged", Scrambled(flipped), kKey, "a.txt"},
        {"parent path", Scrambled(testmedia::Zip({{"../evil.txt", testmedia::Text("x")}})), kKey, "../evil.txt"},
        {"inner parent path", Scrambled(testmedia::Zip({{"fx/../../evil", testmedia::Text("x")}})), kKey, "safe"},
        {"absolute path", Scrambled(testmedia::Zip({{"/etc/evil", testmedia::Text("x")}})), kKey, "safe"},
        {"drive path", Scrambled(testmedia::Zip({{"C:/evil", testmedia::Text("x")}})), kKey, "safe"},
        {"backslash path", Scrambled(testmedia::Zip({{"fx\\..\\evil", testmedia::Text("x")}})), kKey, "safe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::AssetBundle::OpenScrambled(c.scrambled, c.key, &error), nullptr);
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// Flipped bytes anywhere in the archive: each attempt opens or is refused,
// never crashes (the sanitizer build runs this too).
TEST(AssetBundle, SurvivesRandomDamage) {
    const Bytes good = testmedia::Zip({{"fx/a.json", testmedia::Text(R"({"name": "A"})")},
                                       {"sfx/b.wav", testmedia::Wav(1, 1, 8000, 16, 200)},
                                       {"c.txt", testmedia::Text(std::string(3000, 'c'))}});
    engine::LogCapture quiet;  // the loads below warn about their mistyped requests
    std::mt19937 rng(12345);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes b = good;
        int flips = 1 + static_cast<int>(rng() % 4);
        // The XOR value runs from 1 to 255 and is never 0, so each flip changes its byte; only
        // another flip of the same byte can undo it.
        for (int f = 0; f < flips; ++f) b[rng() % b.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        std::string error;
        auto bundle = engine::AssetBundle::OpenFromMemory(b, &error);
        if (!bundle) {
            ++refused;
            EXPECT_FALSE(error.empty());
            continue;
        }
        // Each entry is requested as all three kinds, mostly wrong ones. The results are ignored,
        // since the point is that no request crashes.
        for (const auto& n : bundle->Names()) {  // whatever opened must be usable
            bundle->LoadAudioClip(n);
            bundle->LoadTemplate(n);
            bundle->LoadSprite(n);
        }
    }
    // Guards the test itself: if few archives were refused, the damage would be exercising little.
    EXPECT_GT(refused, 100);
}

TEST(AssetBundle, ConcurrentLoadsShareOneCachedAsset) {
    auto bundle = engine::AssetBundle::OpenFromMemory(testmedia::Zip({{"s.wav", testmedia::Wav(1, 1, 8000, 16, 80)}}));
    ASSERT_TRUE(bundle);
    std::vector<std::shared_ptr<engine::AudioClip>> got(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot and the vector is not resized meanwhile, so `got` needs
    // no lock; `i` is captured by value because the loop goes on changing it.
    for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = bundle->LoadAudioClip("s.wav"); });
    for (auto& t : threads) t.join();
    // Without this check, eight null results would pass as equal.
    ASSERT_TRUE(got[0]);
    for (auto& g : got) EXPECT_EQ(g, got[0]);
}

TEST(AssetBundle, EnforcesSizeAndCountLimits) {
    const Bytes zip = testmedia::Zip({{"big.bin", Bytes(5000, 7)}, {"small.bin", Bytes(10, 1)}});
    struct Case {
        const char* name;
        engine::BundleLimits limits;
        bool ok;
    };
    // The limits are entry count, bytes per entry and bytes in total. The archive holds 5000 + 10
    // = 5010 bytes in two entries, so the first row meets each limit exactly and must pass, and
    // each other row is one short in a single limit.
    const std::vector<Case> cases = {
        {"within limits", {2, 5000, 5010}, true},
        {"too many entries", {1, 5000, 5010}, false},
        {"entry too big", {2, 4999, 100000}, false},
        {"total too big", {2, 5000, 5009}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto b = engine::AssetBundle::OpenFromMemory(zip, &error, c.limits);
        EXPECT_EQ(b != nullptr, c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("limit"), std::string::npos) << error;
        }
    }
}

// Declared sizes are checked before any entry is inflated: the refusal names
// the limit, not the damage of the first entry, which is never read.
TEST(AssetBundle, RefusesOversizedContentsBeforeInflatingAnything) {
    // Nine entries of 900 bytes keep within 16 entries and 1000 bytes each, but their total of
    // 8100 exceeds 5000. Each is filled with its own letter and stored uncompressed, so the search
    // below finds the content of e0.
    std::vector<std::pair<std::string, Bytes>> entries;
    for (int i = 0; i < 9; ++i) entries.push_back({"e" + std::to_string(i), Bytes(900, static_cast<uint8_t>('A' + i))});
    Bytes zip = testmedia::Zip(entries, /*store=*/true);
    auto first = std::search(zip.begin(), zip.end(), entries[0].second.begin(), entries[0].second.end());
    ASSERT_NE(first, zip.end());
    first[100] ^= 0xFF;  // e0's CRC no longer matches
    std::string error;
    auto b = engine::AssetBundle::OpenFromMemory(zip, &error, {16, 1000, 5000});
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(error.find("exceed the limit of 5000"), std::string::npos) << error;
}

TEST(AssetBundle, MissingOrMistypedAssetsGiveNullAndOneLogLinePerPath) {
    Bytes zip = testmedia::Zip({{"sfx/hit.wav", testmedia::Wav(1, 1, 8000, 16, 800)},
                                {"ui/icon.png", testmedia::PngHeader(32, 16)},
                                {"obj.json", testmedia::Text(R"({"name": "Obj"})")},
                                {"notes.txt", testmedia::Text("plain text")}});
    auto bundle = engine::AssetBundle::OpenFromMemory(zip);
    ASSERT_TRUE(bundle);
    engine::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(bundle->LoadAudioClip("sfx/missing.wav"), nullptr);
        EXPECT_EQ(bundle->LoadSprite("sfx/hit.wav"), nullptr);    // a sound asked as a sprite
        EXPECT_EQ(bundle->LoadAudioClip("obj.json"), nullptr);    // a template asked as a sound
        EXPECT_EQ(bundle->LoadTemplate("ui/icon.png"), nullptr);  // a sprite asked as a template
        EXPECT_EQ(bundle->LoadTemplate("notes.txt"), nullptr);    // text asked as a template
        EXPECT_EQ(bundle->LoadAsset("obj.json", typeid(int)), nullptr);
    }
    // Five paths fail in each round; obj.json is asked for twice, as a sound and as an int, yet
    // counts once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);  // one per path, not per request
    EXPECT_TRUE(log.Contains("sfx/missing.wav"));
    // The right kind still loads, and is the same object each time (cached by path).
    auto clip = bundle->LoadAudioClip("sfx/hit.wav");
    // The earlier failed request for this path as a sprite must not block it as a sound.
    ASSERT_TRUE(clip);
    EXPECT_EQ(bundle->LoadAudioClip("sfx/hit.wav"), clip);
    // 800 frames at 8000 per second last 0.1 s.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    auto sprite = bundle->LoadSprite("ui/icon.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 32);
    EXPECT_EQ(sprite->height, 16);
}

}  // namespace
