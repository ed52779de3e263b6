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
#include <string_view>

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

PlayerPrefDict DictOf(plist_t dict, int depth, const std::string& what);

struct PlistFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Seconds from the Unix epoch to the property-list epoch, 2001-01-01 00:00:00 UTC.
constexpr int64_t kPlistEpochUnixSeconds = 978307200;
// Nesting kept below this depth; deeper containers read as none, so a hostile
// file cannot exhaust the stack.
constexpr int kMaxPlistDepth = 64;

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

PlayerPrefValue ValueOf(plist_t node, const std::string& what, int depth = 0) {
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
            if (StringHoldsNul(node)) {
                VLMDebugger::LogError(what + ": a nested text skipped: it holds a NUL byte");
                return {};
            }
            char* s = nullptr;
            plist_get_string_val(node, &s);
            std::string out = s ? s : "";
            free(s);
            return out;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            PlayerPrefDate d;
            d.time = std::chrono::sys_time<std::chrono::microseconds>(
                std::chrono::seconds(kPlistEpochUnixSeconds + sec) + std::chrono::microseconds(usec));
            return d;
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* bytes = plist_get_data_ptr(node, &len);
            PlayerPrefData d;
            if (bytes) d.bytes.assign(bytes, bytes + len);
            return d;
        }
        case PLIST_ARRAY: {
            if (depth >= kMaxPlistDepth) return {};
            PlayerPrefList list;
            const uint32_t n = plist_array_get_size(node);
            list.reserve(n);
            for (uint32_t i = 0; i < n; ++i) list.push_back(ValueOf(plist_array_get_item(node, i), what, depth + 1));
            return list;
        }
        case PLIST_DICT: {
            if (depth >= kMaxPlistDepth) return {};
            return DictOf(node, depth + 1, what);
        }
        default:
            return {};  // keys, uids and unknown nodes carry no value of their own
    }
}

// The entries of a dictionary, in order. An entry whose key or text holds a
// NUL byte is skipped with an error line (libplist would assert on it).
PlayerPrefDict DictOf(plist_t dict, int depth, const std::string& what) {
    PlayerPrefDict out;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    for (int entry = 1;; ++entry) {
        plist_t val = nullptr;
        plist_dict_next_item(dict, it, nullptr, &val);  // the key is read below, once checked
        if (!val) break;
        plist_t keyNode = plist_dict_item_get_key(val);
        if (!keyNode || KeyHoldsNul(keyNode) || (plist_get_node_type(val) == PLIST_STRING && StringHoldsNul(val))) {
            VLMDebugger::LogError(what + ": entry " + std::to_string(entry) +
                                  " skipped: its key or text holds a NUL byte");
            continue;
        }
        char* key = nullptr;
        plist_get_key_val(keyNode, &key);
        out.push_back({key ? key : "", ValueOf(val, what, depth)});
        free(key);
    }
    free(it);
    return out;
}

// A file or resource name from a caller, relative to its folder: not empty,
// not absolute, no ".." part, no backslash or NUL. Anything else could climb
// out of the folder.
bool IsSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        if (name.compare(start, slash - start, "..") == 0) return false;
        start = slash + 1;
    }
    return true;
}

bool RefuseUnsafe(const std::string& name, const char* what) {
    if (IsSafeRelativeName(name)) return false;
    VLMDebugger::LogError(std::string(what) + ": refused a name that leaves its folder");
    return true;
}

// A line the properties reader can take: valid UTF-8 without control
// characters (tab excepted; carriage returns at the ends are trimmed first).
bool IsReadableLine(const std::string& line) {
    size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if ((c & 0xe0) == 0xc0) {
            extra = 1, cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= line.size()) return false;  // the sequence is cut short
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(line[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return false;
        i += extra + 1;
    }
    return true;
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
    std::string_view rest(text);
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a UTF-8 byte-order mark
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const size_t lf = std::min(rest.find('\n'), rest.size());
        const std::string line = Trim(std::string(rest.substr(0, lf)));
        rest.remove_prefix(std::min(lf + 1, rest.size()));
        if (line.empty()) continue;
        if (!IsReadableLine(line)) {
            // The number only: the line may hold a credential.
            VLMDebugger::LogError("SDK configuration: line " + std::to_string(lineNumber) +
                                    " is not readable text; skipped");
            continue;
        }
        // The first '=' splits: values may hold '=' themselves (URL queries, padded Base64).
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            table[line] = "";
        } else {
            table[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
        }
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
    if (RefuseUnsafe(_configPath, "SDK configuration")) return {};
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
    pairs = DictOf(root.get(), 1, what);
    return pairs;
}

std::vector<PlayerPrefPair> VLMLoadPlistConfig::GetVelmoConfig(const std::string& _configFile,
                                                               const std::string& region) {
    if (RefuseUnsafe(_configFile, "SDK property list") || RefuseUnsafe(region, "SDK property list")) return {};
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
    if (RefuseUnsafe(_configPath, "SDK property list")) return {};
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
        // The key only: configuration values (identifiers, keys, links) stay out of the log.
        VLMDebugger::LogDebug("SDK configuration: filed " + pair.Key);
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
    if (RefuseUnsafe(fileName, "packaged file")) return {};
    return std::string(kUrlPrefix) + VLMConfigPaths::DataPath() + kUrlMiddle + fileName;
}

std::string VLMFileTools::WebRequestFile(const std::string& fileName) {
    const std::string url = GetFileURL(fileName);
    if (url.empty()) return {};
    // Only a regular file can answer: opening a pipe or a device would block
    // the transfer where no time-out reaches it.
    if (!FileExists(VLMConfigPaths::DataPath() + kUrlMiddle + fileName)) {
        VLMDebugger::LogError("packaged file " + fileName + " not read: no such file");
        return {};
    }
    VLMDebugger::LogError("reading a packaged file by request: " + url);
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    engine::net::HttpResponse answer;
    {
        // Completions run on the client's own worker, so this thread can wait.
        engine::net::HttpClient client([](std::function<void()> fn) { fn(); });
        engine::net::HttpRequest req;
        req.url = url;
        req.method = "GET";
        req.timeoutSeconds = kRequestSeconds;
        client.Send(req, [&](const engine::net::HttpResponse& r) {
            std::lock_guard lock(m);
            answer = r;
            done = true;
            cv.notify_all();
        });
        std::unique_lock lock(m);
        // The transfer's own time-out ends it first; this bound only guards against a lost completion.
        cv.wait_for(lock, std::chrono::duration<double>(kRequestSeconds + 1.0), [&] { return done; });
    }  // the client aborts a transfer still running; its callback cannot run after this point
    if (!done) {
        VLMDebugger::LogError("packaged file " + fileName + " not read: no answer in time");
        return {};
    }
    if (answer.result != engine::net::HttpResult::Success) {
        VLMDebugger::LogError("packaged file " + fileName + " not read: " +
                              (answer.error.empty() ? "status " + std::to_string(answer.statusCode) : answer.error));
        return {};
    }
    return answer.body;
}
