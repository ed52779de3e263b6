/*
 * Supplies random draws, icon loading, the grey image look and id masking as static helpers. Both
 * random paths prefer an injected source, then the current World's generator, then a local one
 * with a fixed seed. Icon loaders build a path and hand it to the resource manager, while the grey
 * material is created once and shared.
 */
#include "reward/mmo_utils.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "reward/mmo_resource_manager.h"

namespace reward {

namespace {
// Held inside a function so that the source exists at its first use, even during static
// initialisation.
std::function<float(float)>& DrawSource() {
    static std::function<float(float)> source;
    return source;
}
std::function<int(int, int)>& IntDrawSource() {
    static std::function<int(int, int)> source;
    return source;
}
}  // namespace

void MMOUtils::SetIntDrawSource(std::function<int(int min, int max)> source) { IntDrawSource() = std::move(source); }

int MMOUtils::RandomInt(int pMin, int pMax) {
    // An empty or single-value range returns at once and uses up no scripted draw.
    if (pMax <= pMin) return pMin;
    if (IntDrawSource()) return std::clamp(IntDrawSource()(pMin, pMax), pMin, pMax);
    std::uniform_int_distribution<int> draw(pMin, pMax);
    if (engine::World* world = engine::World::CurrentOrNull()) return draw(world->random().generator());
    static thread_local std::mt19937 gen(12345);  // without a world, as DrawUpTo
    return draw(gen);
}

void MMOUtils::SetDrawSource(std::function<float(float max)> source) { DrawSource() = std::move(source); }

float MMOUtils::DrawUpTo(float max) {
    // Written as a negation so that NaN gives 0 too.
    if (!(max > 0)) return 0;
    if (DrawSource()) return DrawSource()(max);
    if (engine::World* world = engine::World::CurrentOrNull()) return world->random().Range(0.0f, max);
    // Without a world (tools, tests of the rule alone) a local generator serves.
    static thread_local std::mt19937 gen(12345);
    // The distribution leaves out its upper end, so the limit is moved to the next float to make
    // max itself reachable.
    return std::uniform_real_distribution<float>(0.0f, std::nextafter(max, max * 2))(gen);
}

std::string MMOUtils::TaskIconPath(MMOTaskType pType) {
    std::string name;
    switch (pType) {
        case MMOTaskType::GetDiamond:
            name = "diamond";
            break;
        case MMOTaskType::PassLevel:
            name = "level";
            break;
        case MMOTaskType::WatchRV:
            name = "video";
            break;
        case MMOTaskType::DailyLevel:
        case MMOTaskType::DailyAds:
            name = "daily";
            break;
        case MMOTaskType::RiseRank:
        case MMOTaskType::ServerRank:
            name = "rank";
            break;
        default:
            break;
    }
    // Kinds without an icon name yield just the bare folder prefix.
    return kMMOTaskIconFolder + name;
}

std::string MMOUtils::SkinIconPath(int pSkinID) {
    char buf[64];
    std::snprintf(buf, sizeof buf, kMMOSkinIconFormat, pSkinID);
    return buf;
}

std::shared_ptr<engine::Sprite> MMOUtils::LoadTaskIcon(MMOTaskType pType) {
    return MMOResourceManager::Instance().LoadRes<engine::Sprite>(TaskIconPath(pType));
}

std::shared_ptr<engine::Sprite> MMOUtils::LoadSkinIcon(int pSkinID) {
    return MMOResourceManager::Instance().LoadRes<engine::Sprite>(SkinIconPath(pSkinID));
}

std::shared_ptr<engine::Material> MMOUtils::mGrayMat;

std::shared_ptr<engine::Material> MMOUtils::GetGrayMat() {
    if (mGrayMat) return mGrayMat;
    if (!engine::Shaders::Exists(kMMOGrayShader)) {
        engine::LogError("MMO: the grey shader '", kMMOGrayShader, "' was not found; images keep their look");
        return nullptr;
    }
    mGrayMat = std::make_shared<engine::Material>("MMOGray");
    mGrayMat->shader = kMMOGrayShader;
    return mGrayMat;
}

void MMOUtils::SetImageGray(engine::Image& pImg, bool pGray) {
    // Turning grey off clears whatever material the image had, not only the grey one.
    pImg.material = pGray ? GetGrayMat() : nullptr;
    pImg.SetMaterialDirty();
}

std::string MMOUtils::GetMaskedID(const std::string& pID) {
    if (pID.size() < 2) return pID;
    // Takes up to three characters after the first: "12345" gives "234" and becomes "1***5", while
    // "12" becomes "1***".
    const std::string s = pID.substr(1, std::min<size_t>(3, pID.size() - 1));
    std::string out;
    out.reserve(pID.size() + 8);
    for (size_t i = 0; i < pID.size();) {
        // Matches are taken from the left without overlap, and can start at the first character:
        // "1111" becomes "***1".
        if (pID.compare(i, s.size(), s) == 0) {
            out += kMMOMaskText;
            i += s.size();
        } else {
            out.push_back(pID[i++]);
        }
    }
    return out;
}

}  // namespace reward
