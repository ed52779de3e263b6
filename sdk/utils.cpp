/*
 * Small helpers over the engine's preference store, dates and number comparison, plus a component
 * that shows its object for one channel only. String, integer and first-use entries go under a
 * prefixed key and are saved at once. Date entries use the key exactly as given and are written
 * without a Save call, so the two groups must be read back through their own functions.
 */
#include "sdk/utils.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "engine/device/device.h"
#include "engine/store/store.h"
#include "sdk/sdk_manager.h"

void VLMAndroidCNHide::Awake() {
    // Any channel other than GooglePlay deactivates the object.
    const bool show = VLMSDKManager::Instance()->GetChannel() == AppChannel::GooglePlay;
    gameObject().SetActive(show);
}

std::string VLMUtils::PrefixedKey(const std::string& key) { return std::string(VLMStringPlayerPrefs::prefix) + key; }

void VLMUtils::SavePlayerPrefsStringByKeyValue(const std::string& _key, const std::string& _newValue) {
    engine::Prefs::SetString(PrefixedKey(_key), _newValue);
    engine::Prefs::Save();
}

std::string VLMUtils::GetPlayerPrefsStringByKey(const std::string& _key, const std::string& _defaultValue) {
    return engine::Prefs::GetString(PrefixedKey(_key), _defaultValue);
}

void VLMUtils::SavePlayerPrefsIntByKeyValue(const std::string& _key, int _newValue) {
    engine::Prefs::SetInt(PrefixedKey(_key), _newValue);
    engine::Prefs::Save();
}

int VLMUtils::GetPlayerPrefsIntByKey(const std::string& _key, int _defaultValue) {
    return engine::Prefs::GetInt(PrefixedKey(_key), _defaultValue);
}

std::string VLMUtils::FormatDateTime(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    std::ostringstream os;
    os << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return os.str();
}

// Reads local time and throws std::invalid_argument if the text does not match. Text after the
// seconds is ignored.
std::chrono::system_clock::time_point VLMUtils::ParseDateTime(const std::string& text) {
    std::tm local{};
    std::istringstream is(text);
    is >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (is.fail()) throw std::invalid_argument("not a date and time: '" + text + "'");
    // Asks mktime to work out daylight saving for that date. The zero left by the initialiser
    // would mean standard time and shift summer dates by an hour.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

void VLMUtils::SaveCurrTime2PlayerPrefs(const std::string& _key) {
    engine::Prefs::SetString(_key, FormatDateTime(std::chrono::system_clock::now()));
}

// The text is stored unchecked, so it must have the form ParseDateTime reads, or
// GetDateTimeFromPlayerPrefs throws later.
void VLMUtils::SaveCurrTime2PlayerPrefsWithStringDate(const std::string& _key, const std::string& _dateStr) {
    engine::Prefs::SetString(_key, _dateStr);
}

std::chrono::system_clock::time_point VLMUtils::GetDateTimeFromPlayerPrefs(const std::string& _key) {
    const std::string text = engine::Prefs::GetString(_key, "");
    return ParseDateTime(text.empty() ? std::string("1990-01-01 00:00:00") : text);
}

std::string VLMUtils::GetTodayDataStr() { return FormatDateTime(std::chrono::system_clock::now()).substr(0, 10); }

// The tolerance is absolute: near 100, neighbouring floats are about 0.0000076 apart, so only
// identical values match there. NaN equals nothing.
bool VLMUtils::FloatEqual(float a, float b) {
    const float d = a - b;
    return d > -0.000001f && d < 0.000001f;
}

bool VLMUtils::equalDouble(double a, double b) {
    const double d = a - b;
    return d > -0.000001 && d < 0.000001;
}

// True while the entry is missing or 0, and it marks the key as used: the first call returns true
// and stores 1, the second returns false. The entry is shared with SavePlayerPrefsIntByKeyValue,
// so saving 5 under the same key also makes this false.
bool VLMUtils::IfFirstCheckPlayerPrefs(const std::string& _key) {
    const int before = engine::Prefs::GetInt(PrefixedKey(_key), 0);
    engine::Prefs::SetInt(PrefixedKey(_key), 1);
    engine::Prefs::Save();
    return before == 0;
}

void VLMUtils::OpenBrowserUrl(const std::string& _url) { engine::Device::OpenURL(_url); }
