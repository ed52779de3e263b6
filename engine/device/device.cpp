#include "engine/device/device.h"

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
    std::vector<DeviceRequest> requests;
    std::string clipboard;
    bool reachable = true;
    std::string model = Device::kDesktopModel;
    std::string id;
};
DeviceState& D() {
    static DeviceState d;
    return d;
}
void Record(const std::string& kind, const std::string& value) {
    std::lock_guard<std::mutex> l(D().m);
    D().requests.push_back({kind, value});
}
}  // namespace

void Device::Vibrate(long milliseconds, int amplitude) {
    Record("vibrate", std::to_string(milliseconds) + ":" + std::to_string(amplitude));
}
void Device::SetClipboard(const std::string& text) {
    Record("clipboard", text);
    std::lock_guard<std::mutex> l(D().m);
    D().clipboard = text;
}
std::string Device::GetClipboard() {
    std::lock_guard<std::mutex> l(D().m);
    return D().clipboard;
}
void Device::OpenURL(const std::string& url) {
    Record("open_url", url);
    LogInfo("open URL: ", url);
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
