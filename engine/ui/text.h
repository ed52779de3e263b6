// Text: a label drawn in its rectangle.
//
// Headless builds never rasterise glyphs: layout uses a width estimate
// (EstimateWidth) that is close enough for widening a background to the text:
// 0.55 em per Latin character, 1 em per CJK / full-width character, 0.3 em
// for a space. The window build draws with SDL_ttf from the same fields.
#pragma once

#include "engine/ui/named_enum.h"

#include <string>

#include "engine/ui/image.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal = 0, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
HC_NAMED_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");
HC_NAMED_ENUM(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");
HC_NAMED_ENUM(HorizontalWrapMode, "Wrap", "Overflow");
HC_NAMED_ENUM(VerticalWrapMode, "Truncate", "Overflow");

class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    std::string text;  // UTF-8
    std::string font;  // font asset path; empty = the default font
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // Width of the longest line and height of all lines at fontSize (canvas units), unwrapped.
    float preferredWidth() const;
    float preferredHeight() const;
    Vec2 NativeSize() const override { return {preferredWidth(), preferredHeight()}; }

    // Estimated width of one line of UTF-8 text at `fontSize`.
    static float EstimateWidth(const std::string& line, float fontSize);
    static int CountCodePoints(const std::string& utf8);

    static void Describe(TypeBuilder<Text>& t);
};

}  // namespace engine
