// SDL events into the engine's pointer, without a display: window units
// through the letterbox (and a high-DPI drawable) to screen pixels, the
// first finger as the pointer, touch-made mouse events not counted twice.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/standalone/window_input.h"
#include "engine/ui/controls.h"

namespace engine {
namespace {

// Feeds hand-built SDL events to a WindowInput and reads the outcome from the static Input state,
// the World's quit flag or a focused InputField. Mouse and Finger build the events, and Send
// passes them on with one fixed viewport and density. Pointer and key state is read after Frame,
// which begins the input frame that shows the events sent before it. The quit flag and the field's
// text are read straight after Send.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input is static and outlives each fixture, so a button left down by one test would
        // otherwise leak into the next.
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
    }
    // A 1000 x 960 drawable (bars left and right) at two drawable pixels per window unit.
    void Send(const SDL_Event& e) { input.Handle(world, e, vp, 2.0f, 1000, 960); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: motion and button events lay out their fields differently, so the
        // position must go into the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window (0 to 1), not window units, so the
    // density plays no part in the expected values.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    void Frame() { Input::BeginFrame(); }

    World world;
    WindowInput input;
    // The height limits the scale: 960 / 1920 = 0.5 against 1000 / 1080. The screen is then 540
    // wide, and the 460 left over is split into two bars. The drawable size must match the one
    // Send passes.
    WindowViewport vp = WindowViewport::Fit(1080, 1920, 1000, 960);  // scale 0.5, 230 px bars
};

TEST_F(WindowInputTest, MouseMapsThroughTheLetterboxAndDensity) {
    // Window unit (365, 240) = drawable (730, 480) = screen ((730 - 230) / 0.5, 1920 - 480 / 0.5).
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 365, 240));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 1000);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 960);
    Send(Mouse(SDL_MOUSEMOTION, 115, 480));  // drawable (230, 960): the screen's bottom-left corner
    Frame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 0);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 0);
    EXPECT_TRUE(Input::GetMouseButton());
    Send(Mouse(SDL_MOUSEBUTTONUP, 115, 480));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST_F(WindowInputTest, FirstFingerIsThePointerAndTouchMadeMouseEventsAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));  // drawable centre = screen centre
    // If this were taken, the pointer would land in the left bar at x = (20 - 230) / 0.5 = -420
    // and the checks below would fail.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is not the pointer
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 540);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 960);
    Send(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton()) << "the other finger's release leaves the pointer down";
    // The release carries its own position: 0.25 * 960 = 240 down the drawable, so y = 1920 - 240
    // / 0.5 = 1440.
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 1440);
}

TEST_F(WindowInputTest, KeysByLowerCaseNameAndEscapeQuits) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LEFT;
    Send(e);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("left"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_FALSE(world.quitRequested());
    e.key.keysym.sym = SDLK_ESCAPE;
    Send(e);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(WindowInputTest, TheFocusedFieldTakesTypedTextBackspaceAndReturnAndEscapeOnlyEndsEditing) {
    InputField& field = world.CreateObject("Field").AddComponent<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    auto text = [](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        return e;
    };
    auto key = [](SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    };

    Send(text("lost"));  // no field has the keyboard yet
    EXPECT_EQ(field.text(), "");
    field.ActivateInputField();
    Send(text("Ki"));
    Send(text("\xC3\xA9t"));  // one code point of two bytes, then one of one
    // Removes the "t"; the next one must take both bytes of the accented letter, or a stray byte
    // would follow "Ki".
    Send(key(SDLK_BACKSPACE));
    Send(key(SDLK_BACKSPACE, 1));  // held: it repeats
    EXPECT_EQ(field.text(), "Ki");
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("backspace")) << "editing keys do not reach the game";
    Send(key(SDLK_RETURN));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Ki"});

    field.ActivateInputField();
    Send(key(SDLK_ESCAPE));
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(world.quitRequested()) << "escape while typing only ends editing";
    // Escape reports the end of editing just as return does, hence a second entry.
    EXPECT_EQ(ended.size(), 2u);
    Send(key(SDLK_BACKSPACE));
    EXPECT_EQ(field.text(), "Ki") << "no field has the keyboard: backspace is a plain key";
    // The same key now quits, since the field no longer has the keyboard.
    Send(key(SDLK_ESCAPE));
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace engine
