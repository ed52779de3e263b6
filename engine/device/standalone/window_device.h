// The window build's device services: the system clipboard through SDL (SDL's video subsystem must be up, so
// RunWindowLoop installs them while its window is open) and URLs handed to the desktop's opener without a shell
// (url_opener.h). Vibration and share stay recorded only: a desktop has neither.
#pragma once

#include <optional>
#include <string>

#include "engine/device/device.h"
#include "engine/device/url_opener.h"

namespace engine {

class WindowDeviceServices : public DeviceServices {
public:
    std::string opener = kDesktopURLOpener;  // program looked up on PATH

    void SetClipboard(const std::string& text) override;
    std::optional<std::string> GetClipboard() override;  // none when SDL cannot read it
    void OpenURL(const std::string& url) override;       // a failed start is logged
};

// Installs the services for its lifetime and puts back the ones before it.
class ScopedWindowDeviceServices {
public:
    ScopedWindowDeviceServices();
    ~ScopedWindowDeviceServices();
    ScopedWindowDeviceServices(const ScopedWindowDeviceServices&) = delete;
    ScopedWindowDeviceServices& operator=(const ScopedWindowDeviceServices&) = delete;

private:
    WindowDeviceServices services_;
};

}  // namespace engine
