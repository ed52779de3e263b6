/*
 * Finds resource files under an ordered list of root directories and reads them as text or bytes.
 * The roots and the set of paths already reported are shared by all callers under one mutex, which
 * is not held while files are searched for or read.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

#ifndef HC_CONTENT_RESOURCES_DIR
#define HC_CONTENT_RESOURCES_DIR "content/resources"
#endif
#ifndef HC_RESOURCES_DIR
#define HC_RESOURCES_DIR "resources"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> roots = Resources::DefaultRoots();
    std::set<std::string> warned;
};

State& S() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static State s;
    return s;
}

}  // namespace

std::vector<std::string> Resources::DefaultRoots() { return {HC_CONTENT_RESOURCES_DIR, HC_RESOURCES_DIR}; }

void Resources::SetRoots(std::vector<std::string> roots) {
    std::lock_guard lock(S().mutex);
    S().roots = std::move(roots);
    // Under new roots a path that failed before may be found or fail afresh, so it may be logged
    // again.
    S().warned.clear();
}

std::vector<std::string> Resources::Roots() {
    std::lock_guard lock(S().mutex);
    return S().roots;
}

std::optional<std::string> Resources::Locate(const std::string& path) {
    if (!IsSafeEntryName(path)) return std::nullopt;
    std::vector<std::string> names{path};
    if (!fs::path(path).has_extension())
        for (const char* ext : {".json", ".bytes", ".txt"}) names.push_back(path + ext);
    // Roots returns a copy and takes the mutex itself, so this must not run with the mutex held.
    // All names are tried in one root before the next: "config/matter.txt" in the first root beats
    // "config/matter.json" in the second.
    for (const auto& root : Roots()) {
        for (const auto& n : names) {
            fs::path p = fs::path(root) / n;
            std::error_code ec;
            // The error_code form returns false instead of throwing, so an unreadable path is
            // passed over.
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path, std::string* error) {
    auto file = Locate(path);
    std::string why;
    if (!file) {
        why = IsSafeEntryName(path) ? "resource '" + path + "' not found"
                                    : "resource path '" + path + "' is not a safe relative path";
    } else {
        std::string bytes;
        if (ReadFile(*file, bytes, &why)) return bytes;
    }
    // The error is set on every failed call, even when the log line is skipped as a repeat.
    if (error) *error = why;
    {
        std::lock_guard lock(S().mutex);
        if (!S().warned.insert(path).second) return std::nullopt;
    }
    LogWarning("resources: ", why);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path, std::string* error) {
    auto text = LoadText(path, error);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

}  // namespace engine
