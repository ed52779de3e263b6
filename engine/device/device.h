// Device services: vibration, clipboard, open URL, share, device id,
// network reachability. Every request is recorded (Requests) so tests can
// read them. Headless, nothing leaves the process: the clipboard is a text
// kept here and a URL is only recorded. A platform that can do more installs
// its DeviceServices (the window build: SDL's clipboard and the desktop's URL
// opener, see engine/device/standalone/window_device.h); the request is then
// recorded and also carried out.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DeviceRequest {
    std::string kind;   // "vibrate", "clipboard", "open_url", "share"
    std::string value;  // the text, URL, or "<milliseconds>:<amplitude>" for vibrate
};

// What a platform does with a request beyond recording it. Main thread only.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual void SetClipboard(const std::string& text) = 0;
    // The system clipboard's text; none when it cannot be read (the recorded text is answered then).
    virtual std::optional<std::string> GetClipboard() = 0;
    // Only called with a URL that has a scheme (HasUrlScheme).
    virtual void OpenURL(const std::string& url) = 0;
};

class Device {
public:
    static void Vibrate(long milliseconds, int amplitude);
    static void SetClipboard(const std::string& text);
    static std::string GetClipboard();
    // A URL without a scheme ("mailto:", "https:", ...) is refused and logged: a text starting with "-" would
    // read as an option to a desktop opener.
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

    // The platform's services (null: recorded only, the default). The caller keeps them alive until it
    // installs null again.
    static void SetServices(DeviceServices* services);
};

// RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
bool HasUrlScheme(const std::string& url);
// Percent-encodes every byte but the unreserved ones (letters, digits, "-", "." , "_", "~") and those in
// pKeep, as "%XX" with upper-case hex digits (UTF-8 text byte by byte).
std::string PercentEncode(const std::string& text, const std::string& pKeep = {});

}  // namespace engine
