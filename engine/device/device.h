// Device services: vibration, clipboard, open URL, share, device id,
// network reachability. Headless builds record every request so tests can
// read them; nothing leaves the process.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct DeviceRequest {
    std::string kind;   // "vibrate", "clipboard", "open_url", "share"
    std::string value;  // the text, URL, or "<milliseconds>:<amplitude>" for vibrate
};

class Device {
public:
    static void Vibrate(long milliseconds, int amplitude);
    static void SetClipboard(const std::string& text);
    static std::string GetClipboard();
    static void OpenURL(const std::string& url);
    static void Share(const std::string& text);
    // A stable identifier of this machine (never shown to the user as is):
    // /etc/machine-id, else a generated id kept in the data directory.
    static std::string UniqueIdentifier();
    static bool NetworkReachable();
    static void SetNetworkReachable(bool on);  // tests
    // The hardware model text a phone reports ("<family><major>,<minor>" on some); kDesktopModel here.
    static constexpr const char* kDesktopModel = "Desktop";
    static std::string Model();
    static void SetModel(const std::string& model);  // tests and previews of a phone

    static std::vector<DeviceRequest> Requests();
    static void ClearRequests();
};

}  // namespace engine
