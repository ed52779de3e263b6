// Small shared helpers of the module: a weighted random pick, icon paths, the
// grey look of images and the masked display of player ids.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "reward/mmo_task_type.h"

namespace reward {

inline constexpr const char* kMMOTaskIconFolder = "mmo/icons/task_";
inline constexpr const char* kMMOSkinIconFormat = "mmo/icons/skin_%d";  // %d: the skin id
inline constexpr const char* kMMOMaskText = "***";
inline constexpr const char* kMMOGrayShader = engine::Shaders::kUiGreyscale;

class MMOUtils {
public:
    // A key picked with probability proportional to its weight: key i owns the
    // range (sum before it, sum including it]; a draw r in [0, S] goes to the
    // first range holding it (a boundary belongs to the earlier key). No
    // weights, r == 0 or no positive weight give the default key.
    template <class T>
    static T RandomPick(const std::vector<std::pair<T, float>>& weights) {
        float sum = 0;
        for (const auto& w : weights) sum += w.second;
        if (weights.empty()) return T{};
        return PickAt(weights, DrawUpTo(sum));
    }
    // The rule of RandomPick for a given draw r.
    template <class T>
    static T PickAt(const std::vector<std::pair<T, float>>& weights, float r) {
        float lo = 0;
        for (const auto& [key, weight] : weights) {
            const float hi = lo + weight;
            if (lo < r && r <= hi) return key;
            lo = hi;
        }
        return T{};
    }

    // A uniform integer in [pMin, pMax], both ends included (pMin when pMax < pMin), from the World's random
    // source, or from the source set below.
    static int RandomInt(int pMin, int pMax);
    // Replaces RandomInt's draw: source(min, max) gives the value (tests script their draws; the answer is
    // kept inside [min, max]; null restores the World's random source).
    static void SetIntDrawSource(std::function<int(int min, int max)> source);

    // Resource paths of the icons, and the icons (sprites, through
    // MMOResourceManager::LoadRes; null when there is none).
    static std::string TaskIconPath(MMOTaskType pType);
    static std::string SkinIconPath(int pSkinID);
    static std::shared_ptr<engine::Sprite> LoadTaskIcon(MMOTaskType pType);
    static std::shared_ptr<engine::Sprite> LoadSkinIcon(int pSkinID);

    // Replaces the draw of RandomPick: source(S) gives r in [0, S] (tests
    // script their draws; null restores the World's random source).
    static void SetDrawSource(std::function<float(float max)> source);

    // Grey look on (the shared grey material) or off (no material: the image's
    // default look). When the grey shader cannot be found the image gets no
    // material, and the error is logged.
    static void SetImageGray(engine::Image& pImg, bool pGray);

    // pID with every occurrence of its characters 2..4 replaced by the mask text.
    static std::string GetMaskedID(const std::string& pID);

private:
    // Uniform in [0, max], both ends included (the engine's float range).
    static float DrawUpTo(float max);
    // The grey material, made once on first use; none (logged, nothing
    // cached, so the next call looks again) when its shader is not found.
    static std::shared_ptr<engine::Material> GetGrayMat();
    static std::shared_ptr<engine::Material> mGrayMat;
};

}  // namespace reward
