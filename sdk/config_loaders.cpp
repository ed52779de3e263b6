#include "sdk/config_loaders.h"

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/net/http_client.h"
#include "sdk/debugger.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::mutex& SlotsMutex() {
    static std::mutex m;
    return m;
}
std::array<std::string, StaticStringsKey::kSlots>& Slots() {
    static std::array<std::string, StaticStringsKey::kSlots> s;
    return s;
}

std::mutex& PathMutex() {
    static std::mutex m;
    return m;
}
std::string& DataPathSetting() {
    static std::string p;
    return p;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

struct PlistFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// libplist asserts, aborting the process, when a text it hands out holds a
// NUL byte (plist_get_string_val and plist_get_key_val compare the stored
// length with strlen). A binary list can hold such a text, so both are
// checked here before the library is asked for them.
bool StringHoldsNul(plist_t node) {
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text && std::memchr(text, '\0', length) != nullptr;
}

// There is no length accessor for a key; its XML form carries every byte.
bool KeyHoldsNul(plist_t key) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(key, &xml, &length);
    const bool nul = xml && std::memchr(xml, '\0', length) != nullptr;
    plist_to_xml_free(xml);
    return nul;
}

PlayerPrefValue ValueOf(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return b != 0;
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            return static_cast<int64_t>(v);  // negative integers are stored two's complement
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return static_cast<float>(d);
        }
        case PLIST_STRING: {
            char* s = nullptr;
            plist_get_string_val(node, &s);
            std::string out = s ? s : "";
            free(s);
            return out;
        }
        default: {
            // Dates, data, arrays and dictionaries keep their XML text.
            char* xml = nullptr;
            uint32_t len = 0;
            plist_to_xml(node, &xml, &len);
            std::string out = xml ? std::string(xml, len) : std::string();
            plist_to_xml_free(xml);
            return out;
        }
    }
}

}  // namespace

// ---- keys and slots ----

const std::array<const char*, 23>& ConfigKeys::All() {
    static const std::array<const char*, 23> all = {
        app_name,
        package_name,
        um_app_key,
        channel,
        ga_key,
        ga_secretkey,
        tenjin_api_key,
        admob_id,
        ad_appid,
        ad_appkey,
        ad_interstital_id,
        ad_reward_id,
        ad_splash_id,
        ad_templete_natvie_id,
        ad_render_native_id,
        ad_banner_id,
        ad_native_banner_id,
        ad_native_splash_id,
        vlx_age,
        vlx_theme,
        vlx_url_privacy,
        vlx_url_agreement,
        vlx_url_moregame,
    };
    return all;
}

bool ConfigKeys::IsSecret(const std::string& lowerKey) {
    return lowerKey == um_app_key || lowerKey == ga_key || lowerKey == ga_secretkey || lowerKey == tenjin_api_key ||
           lowerKey == ad_appkey;
}

int StaticStringsKey::SlotOf(const std::string& key) {
    const std::string lower = Lower(key);
    const auto& all = ConfigKeys::All();
    for (size_t i = 0; i < all.size(); ++i) {
        if (Lower(all[i]) != lower) continue;
        // admob_id (7) and ad_appid (8) share slot 7; later keys move down one.
        return static_cast<int>(i <= 7 ? i : i - 1);
    }
    return -1;
}

std::string StaticStringsKey::Get(int slot) {
    if (slot < 0 || slot >= static_cast<int>(kSlots)) return {};
    std::lock_guard lock(SlotsMutex());
    return Slots()[static_cast<size_t>(slot)];
}

std::string StaticStringsKey::GetByKey(const std::string& key) { return Get(SlotOf(key)); }

void StaticStringsKey::Set(int slot, const std::string& value) {
    if (slot < 0 || slot >= static_cast<int>(kSlots)) return;
    std::lock_guard lock(SlotsMutex());
    Slots()[static_cast<size_t>(slot)] = value;
}

void StaticStringsKey::Clear() {
    std::lock_guard lock(SlotsMutex());
    for (auto& s : Slots()) s.clear();
}

// ---- paths ----

std::string VLMConfigPaths::DataPath() {
    {
        std::lock_guard lock(PathMutex());
        if (!DataPathSetting().empty()) return DataPathSetting();
    }
    auto roots = engine::Resources::Roots();
    return roots.empty() ? std::string(".") : roots.front();
}

void VLMConfigPaths::SetDataPath(const std::string& path) {
    std::lock_guard lock(PathMutex());
    DataPathSetting() = path;
}

// ---- properties ----

VLMProperties::Table VLMProperties::Parse(const std::string& text) {
    Table table;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line, '\n')) {
        if (Trim(line).empty()) continue;
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t eq = line.find('='); eq != std::string::npos; eq = line.find('=', start)) {
            parts.push_back(line.substr(start, eq - start));
            start = eq + 1;
        }
        parts.push_back(line.substr(start));
        if (parts.size() == 1) {
            table[Trim(parts[0])] = "";
        } else if (parts.size() == 2) {
            table[Trim(parts[0])] = Trim(parts[1]);
        }  // three or more parts: the line is dropped
    }
    return table;
}

std::optional<VLMProperties::Table> VLMProperties::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return Parse(bytes.str());
}

std::string VLMLoadPropertiesConfig::PathFor(AppChannel _appChannel) {
    return std::string(kFolder) + (_appChannel == AppChannel::GooglePlay ? kGooglePlayPart : kOtherChannelPart) +
           kName + kExtension;
}

std::vector<PlayerPrefPair> VLMLoadPropertiesConfig::GetVelmoConfig(AppChannel _appChannel) {
    return GetAllFromProperties(PathFor(_appChannel));
}

std::vector<PlayerPrefPair> VLMLoadPropertiesConfig::GetAllFromProperties(const std::string& _configPath) {
    const std::string base = VLMConfigPaths::DataPath() + "/";
    VLMDebugger::LogDebug("SDK configuration: " + base + " + " + _configPath);
    std::vector<PlayerPrefPair> pairs;
    auto table = VLMProperties::Load(base + _configPath);
    if (!table || table->empty()) {
        VLMDebugger::LogDebug("SDK configuration: nothing read from " + base + _configPath);
        return pairs;
    }
    for (const auto& [k, v] : *table) pairs.push_back({k, v});
    return pairs;
}

// ---- property lists ----

std::vector<PlayerPrefPair> VLMLoadPlistConfig::PairsFromPlistData(const std::string& data, const std::string& what) {
    std::vector<PlayerPrefPair> pairs;
    plist_t raw = nullptr;
    if (!data.empty()) plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &raw);
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        VLMDebugger::LogError(what + ": not a property list with a dictionary at its root");
        return pairs;
    }
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root.get(), &it);
    for (int entry = 1;; ++entry) {
        plist_t val = nullptr;
        plist_dict_next_item(root.get(), it, nullptr, &val);  // the key is read below, once checked
        if (!val) break;
        plist_t keyNode = plist_dict_item_get_key(val);
        if (!keyNode || KeyHoldsNul(keyNode) || (plist_get_node_type(val) == PLIST_STRING && StringHoldsNul(val))) {
            VLMDebugger::LogError(what + ": entry " + std::to_string(entry) +
                                  " skipped: its key or text holds a NUL byte");
            continue;
        }
        char* key = nullptr;
        plist_get_key_val(keyNode, &key);
        pairs.push_back({key ? key : "", ValueOf(val)});
        free(key);
    }
    free(it);
    return pairs;
}

std::vector<PlayerPrefPair> VLMLoadPlistConfig::GetVelmoConfig(const std::string& _configFile,
                                                               const std::string& region) {
    return GetAllFromPlist(VLMConfigPaths::DataPath() + "/" + kFolder + region + "/" + _configFile + kExtension);
}

std::vector<PlayerPrefPair> VLMLoadPlistConfig::GetAllFromPlist(const std::string& _configPath) {
    if (!FileExists(_configPath)) {
        VLMDebugger::LogError(_configPath + ": property list not found");
        return {};
    }
    std::ifstream in(_configPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return PairsFromPlistData(bytes.str(), _configPath);
}

std::vector<PlayerPrefPair> VLMLoadPlistConfig::GetAllFromXML(const std::string& _configPath) {
    const std::string file = VLMConfigPaths::DataPath() + "/" + _configPath + kXmlExtension;
    if (!FileExists(file)) {
        VLMDebugger::LogError(file + ": property list not found");
        return {};
    }
    // The text comes from the game's text resource of that name.
    std::string error;
    auto text = engine::Resources::LoadText(_configPath, &error);
    if (!text) {
        VLMDebugger::LogError(_configPath + ": no text resource (" + error + ")");
        return {};
    }
    return PairsFromPlistData(*text, _configPath);
}

// ---- filing ----

void VLMLoadConfig::ParseConfigsInner(const std::vector<PlayerPrefPair>& _configs) {
    VLMDebugger::LogDebug("SDK configuration: filing keys");
    for (const auto& pair : _configs) {
        const std::string value = pair.ValueText();
        const std::string lower = Lower(pair.Key);
        const bool secret = ConfigKeys::IsSecret(lower);
        if (secret) VLMDebugger::AddSecret(value);
        StaticStringsKey::Set(StaticStringsKey::SlotOf(pair.Key), value);
        VLMDebugger::LogDebug("SDK configuration: " + pair.Key + " = " + (secret ? std::string("***") : value));
    }
    VLMDebugger::LogDebug("SDK configuration: done");
}

std::vector<PlayerPrefPair> VLMLoadConfig::ParseAndroidConfig() { return ParseAndroidConfig(AppChannel::GW002); }

std::vector<PlayerPrefPair> VLMLoadConfig::ParseAndroidConfig(AppChannel _appChannel) {
    auto pairs = VLMLoadPropertiesConfig::GetVelmoConfig(_appChannel);
    ParseConfigsInner(pairs);
    return pairs;
}

void VLMLoadConfig::LoadSDKConfig() { (void)ParseAndroidConfig(); }

std::string VLMLoadConfig::GetConfigByKey(const std::string& _key, AppChannel _appChannel) {
    for (const auto& pair : ParseAndroidConfig(_appChannel))
        if (pair.Key == _key) return pair.ValueText();
    return {};
}

// ---- files by URL ----

std::string VLMFileTools::GetFileURL(const std::string& fileName) {
    return std::string(kUrlPrefix) + VLMConfigPaths::DataPath() + kUrlMiddle + fileName;
}

std::string VLMFileTools::WebRequestFile(const std::string& fileName) {
    const std::string url = GetFileURL(fileName);
    VLMDebugger::LogError("reading a packaged file by request: " + url);
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::string body;
    {
        // Completions run on the client's own worker, so this thread can wait.
        engine::net::HttpClient client([](std::function<void()> fn) { fn(); });
        engine::net::HttpRequest req;
        req.url = url;
        req.method = "GET";
        client.Send(req, [&](const engine::net::HttpResponse& r) {
            std::lock_guard lock(m);
            if (r.result == engine::net::HttpResult::Success) body = r.body;
            done = true;
            cv.notify_all();
        });
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return done; });
    }
    return body;
}
