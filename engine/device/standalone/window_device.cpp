/*
 * Carries out clipboard and URL requests through SDL and the URL opener, turning their failures
 * into log warnings so that callers of Device see no error.
 */
#include "engine/device/standalone/window_device.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

void WindowDeviceServices::SetClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) LogWarning("clipboard: ", SDL_GetError());
}

std::optional<std::string> WindowDeviceServices::GetClipboard() {
    char* text = SDL_GetClipboardText();  // "" (never null) when empty or unreadable
    if (!text) return std::nullopt;
    // SDL allocated this text for the caller, so it is copied before SDL_free releases it.
    std::string out = text;
    SDL_free(text);
    return out;
}

void WindowDeviceServices::OpenURL(const std::string& url) {
    std::string error;
    // Success here means only that the opener started; its exit status is logged later by
    // SpawnURLOpener's thread.
    if (!SpawnURLOpener(opener, url, &error)) LogWarning("open URL: ", error);
}

ScopedWindowDeviceServices::ScopedWindowDeviceServices() { Device::SetServices(&services_); }
ScopedWindowDeviceServices::~ScopedWindowDeviceServices() { Device::SetServices(nullptr); }

}  // namespace engine
