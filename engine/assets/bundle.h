// AssetBundle: a zip archive of assets, opened from memory and read as
// untrusted input.
//
// Opening checks the whole archive at once: every entry is read and its CRC
// verified, names are checked (no "..", no absolute or drive paths, no
// backslashes, no duplicates) and sizes are bounded (Limits). A damaged or
// hostile bundle is refused with a readable error; nothing is half-opened.
// After that the bundle is immutable and every Load* is safe from any thread.
//
// Assets by name (the entry's path inside the archive, "fx/flame.json"):
//   LoadBytes / LoadText   raw entry contents
//   LoadTemplate           an object template (JSON) built into a prototype;
//                          nested templates and asset fields resolve from the
//                          same bundle; cached by path
//   LoadAudioClip          a WAV file; cached by path
//   LoadSprite             a PNG, an SVG or a sprite descriptor (sprite.h); cached
// A missing name, or a name whose asset is of another kind, gives null and a
// single warning per name for the life of the bundle.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/scramble.h"
#include "engine/assets/sprite.h"
#include "engine/assets/template_ref.h"
#include "engine/audio/clip.h"
#include "engine/core/content.h"

namespace engine {

// Bounds on what a bundle may hold; a bundle past any of them is refused.
struct BundleLimits {
    size_t maxEntries = 8192;
    uint64_t maxEntryBytes = 64ull << 20;   // one asset, uncompressed
    uint64_t maxTotalBytes = 512ull << 20;  // every asset together, uncompressed
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    using Limits = BundleLimits;

    // Opens a plain (unscrambled) archive from memory. Null with `error` when
    // the bytes are not a sound archive within `limits`.
    static std::shared_ptr<AssetBundle> OpenFromMemory(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                                       const Limits& limits = Limits());
    static std::shared_ptr<AssetBundle> OpenFromMemory(std::span<const uint8_t> bytes, std::string* error,
                                                       const Limits& limits, std::string source);
    // Unscrambles a copy of `scrambled` with `key`, then opens it.
    static std::shared_ptr<AssetBundle> OpenScrambled(std::span<const uint8_t> scrambled, const ScrambleKey& key,
                                                      std::string* error = nullptr);

    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    bool Contains(const std::string& name) const { return entries_.count(name) != 0; }
    std::vector<std::string> Names() const;  // sorted
    size_t Count() const { return entries_.size(); }

    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& name) const;
    std::optional<std::string> LoadText(const std::string& name) const;
    // The prototype of the template; instantiate it with World::Instantiate.
    std::shared_ptr<GameObject> LoadTemplate(const std::string& name);
    std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name);
    std::shared_ptr<Sprite> LoadSprite(const std::string& name);

    // By type: GameObject (template), TemplateRef, AudioClip, Sprite,
    // std::string (text), std::vector<uint8_t> (bytes). The result points at
    // an object of that type, or is null.
    std::shared_ptr<void> LoadAsset(const std::string& name, std::type_index type);
    // The loader for BuildTemplate/BuildScene: assets from this bundle.
    AssetLoader Loader();

    // Errors of the last template build of `name` (for diagnostics and tests).
    std::vector<std::string> TemplateErrors(const std::string& name) const;

private:
    AssetBundle() = default;
    void Missing(const std::string& name, const std::string& why) const;
    const std::vector<uint8_t>* Entry(const std::string& name) const;

    std::string source_;
    std::map<std::string, std::vector<uint8_t>> entries_;

    // Caches and the once-per-name warnings. Recursive: building a template
    // loads its nested templates and assets through the same bundle.
    mutable std::recursive_mutex mutex_;
    std::map<std::string, std::shared_ptr<GameObject>> templates_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, std::vector<std::string>> templateErrors_;
    std::set<std::string> building_;  // templates being built (cycle guard)
    mutable std::set<std::string> warned_;
};

// True for an archive entry name the bundle accepts: relative, '/'-separated,
// no "." or ".." segment, no empty segment, no backslash or drive letter.
bool IsSafeEntryName(const std::string& name);

}  // namespace engine
