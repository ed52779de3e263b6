/*
 * Keeps the device state behind one mutex and records requests before handing them to the
 * installed services, if there are any. The lock is not recursive, so calls into the services are
 * made after it is released, on a pointer read by Services(). Vibrate and Share stop at the
 * record. The two text helpers at file level take no lock.
 */
#include "engine/device/device.h"

#include <cctype>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace engine {

namespace {
struct DeviceState {
    std::mutex m;
    DeviceServices* services = nullptr;
    std::vector<DeviceRequest> requests;
    std::string clipboard;
    bool reachable = true;
    std::string model = Device::kDesktopModel;
    std::string id;
};
// A function-local static is built on first use, so the state is ready even for a call made while
// other globals are still being initialised.
DeviceState& D() {
    static DeviceState d;
    return d;
}
void Record(const std::string& kind, const std::string& value) {
    std::lock_guard<std::mutex> l(D().m);
    D().requests.push_back({kind, value});
}
DeviceServices* Services() {
    std::lock_guard<std::mutex> l(D().m);
    return D().services;
}
}  // namespace

void Device::Vibrate(long milliseconds, int amplitude) {
    Record("vibrate", std::to_string(milliseconds) + ":" + std::to_string(amplitude));
}

void Device::SetServices(DeviceServices* services) {
    std::lock_guard<std::mutex> l(D().m);
    D().services = services;
}

void Device::SetClipboard(const std::string& text) {
    Record("clipboard", text);
    {
        // This lock ends with its block because Services() takes the same mutex and would deadlock
        // if it were still held.
        std::lock_guard<std::mutex> l(D().m);
        D().clipboard = text;
    }
    if (DeviceServices* s = Services()) s->SetClipboard(text);
}
std::string Device::GetClipboard() {
    // An empty text from the services is still an answer; the recorded text is used only with no
    // services installed or when they return none.
    if (DeviceServices* s = Services())
        if (std::optional<std::string> text = s->GetClipboard()) return *text;
    std::lock_guard<std::mutex> l(D().m);
    return D().clipboard;
}
void Device::OpenURL(const std::string& url) {
    if (!HasUrlScheme(url)) {
        LogWarning("open URL: refused, no scheme: '", url, "'");
        // A refused URL returns before Record, so it does not show up in Requests().
        return;
    }
    Record("open_url", url);
    LogInfo("open URL: ", url);
    if (DeviceServices* s = Services()) s->OpenURL(url);
}

bool HasUrlScheme(const std::string& url) {
    const size_t colon = url.find(':');
    // What precedes the first colon must be a scheme: "mailto:a" passes, "-x:y" fails on its first
    // character and "a/b:c" fails on the slash.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string PercentEncode(const std::string& text, const std::string& pKeep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
        // A zero byte is encoded even if pKeep contains one. Byte 0xC3 becomes "%C3": the high
        // half 12 picks 'C', the low half 3 picks '3'.
        if (unreserved || (c != 0 && pKeep.find(ch) != std::string::npos)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Device::Share(const std::string& text) { Record("share", text); }

std::string Device::UniqueIdentifier() {
    {
        std::lock_guard<std::mutex> l(D().m);
        if (!D().id.empty()) return D().id;
    }
    std::string id;
    std::ifstream f("/etc/machine-id");
    if (f) std::getline(f, id);
    // A file that is missing also ends up here, since id is then still empty.
    if (id.size() < 16) {
        // No machine id: a generated one, kept in the data directory.
        std::string path = DataDirectory() + "/device-id";
        std::string stored;
        if (ReadFile(path, stored) && stored.size() >= 16) {
            id = stored;
        } else {
            std::random_device rd;
            std::ostringstream os;
            for (int i = 0; i < 4; ++i) os << std::hex << rd();
            id = os.str();
            WriteFileAtomic(path, id);
        }
    }
    std::lock_guard<std::mutex> l(D().m);
    D().id = id;
    return id;
}

bool Device::NetworkReachable() {
    std::lock_guard<std::mutex> l(D().m);
    return D().reachable;
}
void Device::SetNetworkReachable(bool on) {
    std::lock_guard<std::mutex> l(D().m);
    D().reachable = on;
}

std::string Device::Model() {
    std::lock_guard<std::mutex> l(D().m);
    return D().model;
}
void Device::SetModel(const std::string& model) {
    std::lock_guard<std::mutex> l(D().m);
    D().model = model;
}

std::vector<DeviceRequest> Device::Requests() {
    std::lock_guard<std::mutex> l(D().m);
    return D().requests;
}
void Device::ClearRequests() {
    std::lock_guard<std::mutex> l(D().m);
    D().requests.clear();
}

}  // namespace engine
