// Resources: files shipped with the game, looked up by relative path under a
// list of root directories, first match wins. Defaults: the repository's
// content/resources, then the build's generated resources (the packed bundle).
//
// Paths are relative and '/'-separated ("config/matter.json"); a path with
// ".." segments, or an absolute one, is refused. A path without an extension
// also finds "<path>.json", "<path>.bytes" and "<path>.txt", in that order,
// so data can be named without its file type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    static void SetRoots(std::vector<std::string> roots);
    static std::vector<std::string> Roots();
    static std::vector<std::string> DefaultRoots();

    // The file a path resolves to; nullopt when none (or the path is unsafe).
    static std::optional<std::string> Locate(const std::string& path);
    static bool Exists(const std::string& path) { return Locate(path).has_value(); }

    // Nullopt with `error` when missing or unreadable; each missing path is
    // logged once.
    static std::optional<std::string> LoadText(const std::string& path, std::string* error = nullptr);
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
