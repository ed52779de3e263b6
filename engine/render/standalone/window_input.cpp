/*
 * Turns queued SDL events into pointer, key, text, focus and quit calls on Input, the focused
 * InputField and the World. Pump drains the queue through Handle, then matches SDL's text input to
 * the focus those events left behind. Mouse and finger share one pointer: down_ and finger_ record
 * which of them holds it, and the other is ignored until it lets go. Key presses are offered to
 * EditKey first and go on to Input only if it declines them.
 */
#include "engine/render/standalone/window_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"

namespace engine {

void WindowInput::Pump(World& world, const WindowViewport& viewport, float pixelDensity) {
    // The drawable's size recovered from the letterbox: offsetX 200, screenW 800 and scale 1.5
    // give 400 + 1200 = 1600 pixels. Finger positions need it.
    const float dw = viewport.offsetX * 2 + viewport.screenW * viewport.scale;
    const float dh = viewport.offsetY * 2 + viewport.screenH * viewport.scale;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(world, e, viewport, pixelDensity, dw, dh);
    // After the events, since a click or key among them may have moved the focus.
    SyncTextInput();
}

void WindowInput::SyncTextInput() {
    // SDL's text input (and a phone's on-screen keyboard) is on exactly while a field has the keyboard.
    const bool want = InputField::Focused() != nullptr;
    // Acts only when the wanted and the actual state differ, so a steady focus makes no SDL call.
    if (want && !SDL_IsTextInputActive())
        SDL_StartTextInput();
    else if (!want && SDL_IsTextInputActive())
        SDL_StopTextInput();
}

void WindowInput::Handle(World& world, const SDL_Event& e, const WindowViewport& vp, float density, float drawableW,
                         float drawableH) {
    // Mouse positions come in window units and finger positions as fractions of the window; both
    // become drawable pixels first. At density 2 a mouse x of 100 is pixel 200; a finger x of 0.5
    // on a 1600 pixel drawable is pixel 800.
    auto fromWindow = [&](float x, float y) { return vp.WindowToScreen({x * density, y * density}); };
    auto fromFinger = [&](float x, float y) { return vp.WindowToScreen({x * drawableW, y * drawableH}); };
    switch (e.type) {
        case SDL_QUIT:
            world.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.SetApplicationFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.SetApplicationFocus(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
            down_ = true;
            Input::FeedPointerDown(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
            Input::FeedPointerMove(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // Without an accepted press there is nothing to release, so Input gets no stray
            // pointer up.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !down_ || finger_ >= 0)
                break;
            down_ = false;
            Input::FeedPointerUp(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            // A second finger, or a finger while the mouse is held, is left out until the pointer
            // is free.
            if (finger_ >= 0 || down_) break;
            finger_ = static_cast<int64_t>(e.tfinger.fingerId);
            Input::FeedPointerDown(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) != finger_) break;
            Input::FeedPointerMove(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) != finger_) break;
            finger_ = -1;
            Input::FeedPointerUp(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_TEXTINPUT:
            if (InputField* field = InputField::Focused()) field->TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Tried before the repeat check below, so that a held backspace keeps deleting while
            // other held keys reach Input once.
            if (e.type == SDL_KEYDOWN && EditKey(e.key.keysym.sym)) break;
            if (e.key.repeat) break;
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (name.empty()) break;
            Input::FeedKey(name, e.type == SDL_KEYDOWN);
            // While a field is being edited EditKey has already taken the escape press, so this
            // quits only when no field has the keyboard.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) world.Quit();
            break;
        }
        default:
            break;
    }
}

bool WindowInput::EditKey(int sym) {
    InputField* field = InputField::Focused();
    if (!field) return false;
    switch (sym) {
        case SDLK_BACKSPACE:  // repeats while held, as in any text box
            field->Backspace();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            field->Submit();
            return true;
        case SDLK_ESCAPE:  // ends editing; the next escape quits
            field->DeactivateInputField();
            return true;
        default:
            return false;
    }
}

}  // namespace engine
