// The publisher SDK's static configuration: application name, package name,
// advertising and analytics identifiers, privacy and agreement links, read
// from a file shipped with the application.
//
// Two kinds of file:
//  - a properties file chosen by the channel: UTF-8 "key=value" lines (a
//    leading byte-order mark is dropped), no comments, escapes or quoting (a
//    line starting with '#' is an ordinary key); a line splits at its first
//    '=', so values may hold '=' (URL queries, padded Base64); a line without
//    one gives its text as a key with an empty value; white space (carriage
//    returns included) is trimmed; the last line of a key wins; a line that is
//    not UTF-8 text (or holds control characters) is skipped with a warning
//    naming its line number, never its text;
//  - a property list (file or XML text, through libplist) whose root is a
//    dictionary; 64-bit reals are narrowed to 32-bit floats; dates, data,
//    arrays and dictionaries come back as values (PlayerPrefValue).
// Recognised keys (ConfigKeys, matched without regard to case) fill the
// StaticStringsKey slots. The loaders log keys and paths, never a value;
// values of the keys that hold credentials are also registered as secrets
// with VLMDebugger, so no other log line shows them either.
//
// Names that callers pass (configuration paths, property-list file and
// region, packaged file names) are relative to their folder: an absolute
// name, a ".." part, a backslash or a NUL is refused with an error line.
//
// Paths: the application data path defaults to the first resource root
// (engine::Resources) and can be set with VLMConfigPaths::SetDataPath.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/enums.h"
#include "sdk/player_pref_pair.h"

struct ConfigKeys {
    static constexpr const char* app_name = "app_name";
    static constexpr const char* package_name = "package_name";
    static constexpr const char* um_app_key = "um_app_key";
    static constexpr const char* channel = "channel";
    static constexpr const char* ga_key = "ga_key";
    static constexpr const char* ga_secretkey = "ga_secretkey";
    static constexpr const char* tenjin_api_key = "tenjin_api_key";
    static constexpr const char* admob_id = "admob_id";
    static constexpr const char* ad_appid = "ad_appid";
    static constexpr const char* ad_appkey = "ad_appkey";
    static constexpr const char* ad_interstital_id = "ad_interstital_id";
    static constexpr const char* ad_reward_id = "ad_reward_id";
    static constexpr const char* ad_splash_id = "ad_splash_id";
    static constexpr const char* ad_templete_natvie_id = "ad_templete_natvie_id";
    static constexpr const char* ad_render_native_id = "ad_render_native_id";
    static constexpr const char* ad_banner_id = "ad_banner_id";
    static constexpr const char* ad_native_banner_id = "ad_native_banner_id";
    static constexpr const char* ad_native_splash_id = "ad_native_splash_id";
    static constexpr const char* vlx_age = "vlx_age";
    static constexpr const char* vlx_theme = "vlx_theme";
    static constexpr const char* vlx_url_privacy = "vlx_url_privacy";
    static constexpr const char* vlx_url_agreement = "vlx_url_agreement";
    static constexpr const char* vlx_url_moregame = "vlx_url_moregame";

    // All 23, in this order.
    static const std::array<const char*, 23>& All();
    // Keys whose values are credentials (never logged).
    static bool IsSecret(const std::string& lowerKey);
};

// The 22 slots the recognised keys fill ("admob_id" and "ad_appid" share the
// application id slot; the later in the parsed order wins). Empty at start.
struct StaticStringsKey {
    static constexpr size_t kSlots = 22;
    // The slot a key fills (case-insensitive), or -1 for an unknown key.
    static int SlotOf(const std::string& key);
    static std::string Get(int slot);
    static std::string GetByKey(const std::string& key);  // the slot of `key`, "" for none
    static void Set(int slot, const std::string& value);
    static void Clear();  // tests
};

struct VLMConfigPaths {
    static std::string DataPath();
    static void SetDataPath(const std::string& path);  // "" restores the default
};

class VLMProperties {
public:
    using Table = std::map<std::string, std::string>;
    // The file's table; nullopt when it cannot be read.
    static std::optional<Table> Load(const std::string& file);
    // The table of properties text (see the format above).
    static Table Parse(const std::string& text);
};

class VLMLoadPropertiesConfig {
public:
    static constexpr const char* kFolder = "sdkconfig/";
    static constexpr const char* kGooglePlayPart = "googleplay/";
    static constexpr const char* kOtherChannelPart = "other/";
    static constexpr const char* kName = "sdk_config";
    static constexpr const char* kExtension = ".properties";

    // The relative path of the channel's file.
    static std::string PathFor(AppChannel _appChannel);
    static std::vector<PlayerPrefPair> GetVelmoConfig(AppChannel _appChannel);
    static std::vector<PlayerPrefPair> GetAllFromProperties(const std::string& _configPath);
};

class VLMLoadPlistConfig {
public:
    static constexpr const char* kFolder = "sdkconfig/";
    static constexpr const char* kExtension = ".plist";
    static constexpr const char* kXmlExtension = ".xml";

    static std::vector<PlayerPrefPair> GetVelmoConfig(const std::string& _configFile, const std::string& region);
    static std::vector<PlayerPrefPair> GetAllFromPlist(const std::string& _configPath);
    static std::vector<PlayerPrefPair> GetAllFromXML(const std::string& _configPath);
    // The pairs of property-list data (XML or binary); empty, with an error
    // line, when it is not a property list whose root is a dictionary.
    static std::vector<PlayerPrefPair> PairsFromPlistData(const std::string& data, const std::string& what);
};

class VLMLoadConfig {
public:
    static void LoadSDKConfig();
    static std::vector<PlayerPrefPair> ParseAndroidConfig();
    static std::vector<PlayerPrefPair> ParseAndroidConfig(AppChannel _appChannel);
    static void ParseiOSConfig() {}
    static void ParseiOSConfigInner() {}
    // Re-reads the channel's file; the value of the pair whose key is exactly
    // `_key`, or "".
    static std::string GetConfigByKey(const std::string& _key, AppChannel _appChannel);
    static void ParseConfigsInner(const std::vector<PlayerPrefPair>& _configs);
};

class VLMFileTools {
public:
    static constexpr const char* kUrlPrefix = "file://";
    static constexpr const char* kUrlMiddle = "/";
    static constexpr double kRequestSeconds = 10;  // seconds, wall clock: the longest WebRequestFile blocks
    // "" (with an error line) for a name that leaves the data folder.
    static std::string GetFileURL(const std::string& fileName);
    // Blocking GET of the file's URL, at most about kRequestSeconds; the body,
    // or "" with an error line when the name is refused, names no regular
    // file, the request fails or no answer comes in time.
    static std::string WebRequestFile(const std::string& fileName);
};
