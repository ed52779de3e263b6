/*
 * Turns zip data held in memory into a map of entry names to contents, then serves bytes, text,
 * sounds, sprites and object templates from that map. Opening runs all its checks before a bundle
 * is returned and copies the contents out, so neither the caller's buffer nor the zip handle is
 * needed afterwards. Sounds, sprites and templates each have a cache in which a null records a
 * failure, so a bad name is not parsed again. Building a template can come back into the loads
 * through the loader, so its cache entry is written only when the build is over.
 */
#include "engine/assets/bundle.h"

#include <zip.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

// The text can belong to err, so it is copied into a string here, before the caller runs
// zip_error_fini.
std::string ZipErrorText(zip_error_t* err) {
    const char* s = zip_error_strerror(err);
    return s ? s : "unknown archive error";
}

// Owns a libzip archive handle for the duration of Open.
struct ZipCloser {
    // Discard instead of close: the archive is only read, so there is nothing to write back.
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};

// Looks no further than the first character after the white space, so it is a cheap filter and
// does not prove the JSON is well formed.
bool StartsWithJsonObject(std::span<const uint8_t> b) {
    size_t i = 0;
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) i = 3;  // UTF-8 byte order mark
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')) ++i;
    return i < b.size() && b[i] == '{';
}

// A JSON sprite descriptor is a JSON object with a "sprite" member; anything
// else that is a JSON object is treated as a template.
bool IsSpriteDescriptor(const std::vector<uint8_t>& b) {
    if (!StartsWithJsonObject(b)) return false;
    // Parsing with exceptions off gives a discarded value for malformed JSON, which is not an
    // object. Such an entry therefore counts as a template, and its syntax error comes up in the
    // template build.
    Json j = Json::parse(b.begin(), b.end(), nullptr, false);
    return j.is_object() && j.contains("sprite");
}

}  // namespace

bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > 1024) return false;
    if (name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // "C:..."
    // The cast matters where char is signed: the bytes of a UTF-8 name from 0x80 up would be
    // negative and count as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "fx/" the second pass starts at 3,
    // the size, and finds an empty segment. For "fx/a" start ends at 5, past the size of 4, and
    // the loop stops.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string seg = name.substr(start, slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::OpenFromMemory(std::span<const uint8_t> bytes, std::string* error,
                                                         const Limits& limits) {
    return OpenFromMemory(bytes, error, limits, "bundle");
}

std::shared_ptr<AssetBundle> AssetBundle::OpenFromMemory(std::span<const uint8_t> bytes, std::string* error,
                                                         const Limits& limits, std::string source) {
    // Any failure leaves through here with a null result, so a partly filled bundle is dropped by
    // its shared_ptr and the caller never sees it.
    auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
        if (error) *error = source + ": " + why;
        return nullptr;
    };
    if (bytes.empty()) return fail("empty data, not an archive");

    zip_error_t zerr;
    zip_error_init(&zerr);
    // The source reads the caller's buffer in place; freep = 0 keeps ownership with the caller.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!src) {
        std::string why = ZipErrorText(&zerr);
        zip_error_fini(&zerr);
        return fail(why);
    }
    // On success the archive takes over src and frees it with itself; on failure src still belongs
    // to this function, hence the zip_source_free below. ZIP_CHECKCONS asks libzip for stricter
    // consistency checks on the archive.
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!zip) {
        zip_source_free(src);
        std::string why = ZipErrorText(&zerr);
        zip_error_fini(&zerr);
        return fail("not a readable archive (" + why + ")");
    }
    zip_error_fini(&zerr);

    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0) return fail("cannot list the archive");
    // The cast to unsigned is sound only because negative counts have already returned.
    if (static_cast<uint64_t>(count) > limits.maxEntries)
        return fail(std::to_string(count) + " entries, more than the limit of " + std::to_string(limits.maxEntries));

    // The constructor is private, so make_shared cannot reach it. Ownership by a shared_ptr is
    // required, since Loader relies on weak_from_this.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->source_ = source;
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!rawName) return fail("entry " + std::to_string(i) + " has no readable name");
        std::string name = rawName;
        bool isDir = !name.empty() && name.back() == '/';
        // A directory entry ends in '/', which IsSafeEntryName would refuse as an empty last
        // segment, so "fx/" is checked as "fx". Directories are checked like files but not stored.
        std::string checked = isDir ? name.substr(0, name.size() - 1) : name;
        if (!IsSafeEntryName(checked)) return fail("entry name '" + name + "' is not a safe relative path");
        if (isDir) continue;

        zip_stat_t st;
        zip_stat_init(&st);
        // The size must be known here, because the limits and the read buffer below depend on it.
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return fail("entry '" + name + "': " + zip_strerror(zip.get()));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return fail("entry '" + name + "' is encrypted");
        if (st.size > limits.maxEntryBytes)
            return fail("entry '" + name + "' is " + std::to_string(st.size) + " bytes, more than the limit of " +
                        std::to_string(limits.maxEntryBytes));
        // The sizes are the declared ones, so an entry past a limit is refused before memory is
        // set aside for it. The read below then holds the stream to that declared size.
        total += st.size;
        if (total > limits.maxTotalBytes)
            return fail("contents exceed the limit of " + std::to_string(limits.maxTotalBytes) + " bytes");
        if (bundle->entries_.count(name)) return fail("entry '" + name + "' appears twice");

        zip_file_t* f = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!f) return fail("entry '" + name + "': " + zip_strerror(zip.get()));
        // Read one byte past the declared size: a stream longer than its
        // header says is as damaged as a short one. libzip checks the CRC at the end.
        std::vector<uint8_t> data(static_cast<size_t>(st.size) + 1);
        zip_uint64_t got = 0;
        bool readError = false;
        // zip_fread may return less than was asked for, so it is repeated until the buffer is full
        // or the stream ends. With a declared size of 100 the buffer holds 101: a sound entry
        // stops at 100 on a zero read, while a longer one reaches 101 and fails the comparison.
        while (got < data.size()) {
            zip_int64_t n = zip_fread(f, data.data() + got, data.size() - got);
            if (n < 0) {
                readError = true;
                break;
            }
            if (n == 0) break;
            got += static_cast<zip_uint64_t>(n);
        }
        // The message has to be taken before zip_fclose, which frees the error along with the
        // file.
        std::string fileError = readError ? zip_error_strerror(zip_file_get_error(f)) : "";
        zip_fclose(f);
        if (readError) return fail("entry '" + name + "' is damaged (" + fileError + ")");
        if (got != st.size)
            return fail("entry '" + name + "' holds " + std::to_string(got) + " bytes, its header says " +
                        std::to_string(st.size));
        // Drops the spare byte, so the stored vector is exactly the entry.
        data.resize(static_cast<size_t>(st.size));
        bundle->entries_.emplace(std::move(name), std::move(data));
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::OpenScrambled(std::span<const uint8_t> scrambled, const ScrambleKey& key,
                                                        std::string* error) {
    // The local copy leaves the caller's bytes scrambled, and it may die on return because the
    // opened bundle holds its own contents.
    std::vector<uint8_t> plain(scrambled.begin(), scrambled.end());
    ScrambleXor(plain, key);
    return OpenFromMemory(plain, error, Limits(), "scrambled bundle");
}

std::vector<std::string> AssetBundle::Names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (auto& [k, v] : entries_) out.push_back(k);
    return out;
}

// The pointer stays valid as long as the bundle does: entries_ is not changed after opening, which
// is also why no lock is taken.
const std::vector<uint8_t>* AssetBundle::Entry(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

void AssetBundle::Missing(const std::string& name, const std::string& why) const {
    // LoadBytes and LoadText arrive here without the lock, the cached loads with it already held;
    // the recursive mutex allows both.
    std::lock_guard lock(mutex_);
    // The set is keyed by name alone, so a name that fails as a sound and then as a sprite is
    // logged once, with the first reason.
    if (warned_.insert(name).second) LogWarning("assets: ", source_, ": '", name, "' ", why);
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadBytes(const std::string& name) const {
    const auto* e = Entry(name);
    if (!e) {
        Missing(name, "not found");
        return std::nullopt;
    }
    return *e;
}

std::optional<std::string> AssetBundle::LoadText(const std::string& name) const {
    const auto* e = Entry(name);
    if (!e) {
        Missing(name, "not found");
        return std::nullopt;
    }
    return std::string(e->begin(), e->end());
}

std::shared_ptr<AudioClip> AssetBundle::LoadAudioClip(const std::string& name) {
    std::lock_guard lock(mutex_);
    // The test is for presence, not for a non-null clip, so a remembered failure returns null at
    // once.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (const auto* e = Entry(name)) {
        std::string error;
        if (LooksLikeWav(*e)) {
            clip = ParseWav(*e, name, &error);
            if (!clip) Missing(name, error);
        } else {
            Missing(name, "is not a sound");
        }
    } else {
        Missing(name, "not found");
    }
    clips_[name] = clip;
    return clip;
}

std::shared_ptr<Sprite> AssetBundle::LoadSprite(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (const auto* e = Entry(name)) {
        std::string error;
        // The kind is tested first, so that an entry of another kind is reported as "is not a
        // sprite" instead of with a parser's error.
        if (LooksLikePng(*e) || LooksLikeSvg(*e) || IsSpriteDescriptor(*e)) {
            sprite = ParseSprite(*e, name, &error);
            if (!sprite) Missing(name, error);
        } else {
            Missing(name, "is not a sprite");
        }
    } else {
        Missing(name, "not found");
    }
    sprites_[name] = sprite;
    return sprite;
}

std::shared_ptr<GameObject> AssetBundle::LoadTemplate(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    const auto* e = Entry(name);
    if (!e) {
        Missing(name, "not found");
        templates_[name] = nullptr;
        return nullptr;
    }
    if (!StartsWithJsonObject(*e) || IsSpriteDescriptor(*e)) {
        Missing(name, "is not an object template");
        templates_[name] = nullptr;
        return nullptr;
    }
    // The cache cannot catch a cycle, as a name gets its entry only after its build. If a.json
    // includes a.json, the inner call finds the name in building_ and returns null, and the outer
    // build carries on.
    if (building_.count(name)) {
        // Not cached: the outer build of this name decides its entry.
        Missing(name, "includes itself");
        return nullptr;
    }
    building_.insert(name);
    ContentResult r;
    // An exception becomes an ordinary error so that the erase below still runs; otherwise the
    // name would stay in building_ and count as including itself.
    try {
        r = BuildTemplateFromText(std::string(e->begin(), e->end()), Loader(), name);
    } catch (const std::exception& ex) {
        r.root = nullptr;
        r.errors.push_back(name + ": " + ex.what());
    }
    building_.erase(name);
    // Messages are logged even when the build gave a usable root.
    for (const auto& msg : r.errors) LogWarning("assets: ", msg);
    if (!r.ok()) Missing(name, "could not be built");
    templateErrors_[name] = r.errors;
    templates_[name] = r.root;
    return r.root;
}

// The list is empty for a name that was never built, including one that was missing or of the
// wrong kind.
std::vector<std::string> AssetBundle::TemplateErrors(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = templateErrors_.find(name);
    return it == templateErrors_.end() ? std::vector<std::string>{} : it->second;
}

// The result is untyped, so the caller must cast it back to the type it asked for; each branch
// returns an object of exactly that type.
std::shared_ptr<void> AssetBundle::LoadAsset(const std::string& name, std::type_index type) {
    if (type == typeid(GameObject)) return LoadTemplate(name);
    if (type == typeid(TemplateRef)) {
        auto proto = LoadTemplate(name);
        // The TemplateRef is new on each call, but the prototype in it is the cached one.
        return proto ? std::make_shared<TemplateRef>(TemplateRef{name, proto}) : nullptr;
    }
    if (type == typeid(AudioClip)) return LoadAudioClip(name);
    if (type == typeid(Sprite)) return LoadSprite(name);
    if (type == typeid(std::string)) {
        auto t = LoadText(name);
        return t ? std::make_shared<std::string>(std::move(*t)) : nullptr;
    }
    if (type == typeid(std::vector<uint8_t>)) {
        auto b = LoadBytes(name);
        return b ? std::make_shared<std::vector<uint8_t>>(std::move(*b)) : nullptr;
    }
    Missing(name, std::string("requested as an unsupported asset type ") + type.name());
    return nullptr;
}

AssetLoader AssetBundle::Loader() {
    // Weak: a prototype's loader must not keep its bundle alive in a cycle.
    std::weak_ptr<AssetBundle> self = weak_from_this();
    return [self](const std::string& path, std::type_index type) -> std::shared_ptr<void> {
        // The lock keeps the bundle alive for the length of the call. Once the bundle is gone, the
        // loader answers null.
        auto b = self.lock();
        return b ? b->LoadAsset(path, type) : nullptr;
    };
}

}  // namespace engine
