// The WAV reader and the sprite reader, over good and damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/sprite.h"
#include "engine/audio/clip.h"
#include "media.h"

namespace {

using testmedia::Bytes;

// Each row pairs a file built by testmedia::Wav with what ParseWav must report. The helper's
// arguments run format tag, channels, rate, bits, frame count and the leading data bytes, so the
// numbers after the file repeat them as expectations.
TEST(WavReader, ReadsPcmAndFloatFormats) {
    struct Case {
        const char* name;
        Bytes file;
        int channels, rate, bits;
        int64_t frames;
        // Samples are scaled to the range -1 to 1 from little-endian bytes. The 16-bit bytes 00 40
        // are 0x4000, and 16384 / 32768 is 0.5. The 24-bit value 0xC00000 is negative, -4194304 /
        // 8388608, or -0.5. 8-bit WAV data is unsigned around 128, so byte 0 gives -1.
        float firstSample;
    };
    const std::vector<Case> cases = {
        {"16-bit mono", testmedia::Wav(1, 1, 44100, 16, 44100, {0x00, 0x40}), 1, 44100, 16, 44100, 0.5f},
        {"8-bit stereo", testmedia::Wav(1, 2, 8000, 8, 400, {0x00}), 2, 8000, 8, 400, -1.0f},
        {"24-bit", testmedia::Wav(1, 1, 48000, 24, 480, {0x00, 0x00, 0xC0}), 1, 48000, 24, 480, -0.5f},
        {"32-bit float", testmedia::Wav(3, 1, 22050, 32, 2205, {0x00, 0x00, 0x80, 0x3E}), 1, 22050, 32, 2205, 0.25f},
        {"extensible", testmedia::Wav(0xFFFE, 2, 44100, 16, 100, {0xFF, 0x7F}), 2, 44100, 16, 100, 32767 / 32768.0f},
        {"empty data", testmedia::Wav(1, 1, 44100, 16, 0), 1, 44100, 16, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = engine::ParseWav(c.file, "x.wav", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, c.rate);
        EXPECT_EQ(clip->bitsPerSample, c.bits);
        EXPECT_EQ(clip->samples, c.frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / c.rate);
        // `samples` counts frames, while `data` holds one float per channel per frame: 400 stereo
        // frames make 800 values. The assertion stops the test on a mismatch, before data[0] is
        // read below.
        ASSERT_EQ(clip->data.size(), static_cast<size_t>(c.frames * c.channels));
        // The "empty data" row is a valid clip of zero frames, so it has no first sample to look
        // at.
        if (c.frames) {
            EXPECT_FLOAT_EQ(clip->data[0], c.firstSample);
        }
        // The clip also keeps the file's bytes unchanged next to the decoded samples.
        EXPECT_EQ(clip->encoded, c.file);
    }
}

TEST(WavReader, RefusesWhatItCannotPlayWithoutReadingPastTheEnd) {
    const Bytes good = testmedia::Wav(1, 1, 8000, 16, 100);
    // Returns a copy of the good file with a few bytes overwritten in place. The length and all
    // other offsets stay the same, so a row damages just one field. The patch has to fit inside
    // the file, because std::copy does not grow the vector.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    // Offsets: "RIFF" 0, "WAVE" 8, LIST chunk 12..23, "fmt " 24, format 32, channels 34, rate 36, bits 46, "data" 48.
    struct Case {
        const char* name;
        Bytes file;
    };
    // The good file carries 100 frames of 2 bytes, so cutting 50 bytes leaves the data chunk
    // promising more than is there. The patched fmt size reads as 0x7FFFFFFF, far beyond the end
    // of the file. Renaming the data chunk to "junk" leaves a well-formed file with nothing to
    // play.
    const std::vector<Case> cases = {
        {"not RIFF", testmedia::Text("definitely not a sound file")},
        {"header only", Bytes(good.begin(), good.begin() + 12)},
        {"data cut short", Bytes(good.begin(), good.end() - 50)},
        {"fmt size past the end", with(28, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"compressed (ADPCM)", with(32, {0x02, 0x00})},
        {"no channels", with(34, {0x00, 0x00})},
        {"zero rate", with(36, {0, 0, 0, 0})},
        {"12-bit samples", with(46, {12, 0})},
        {"no data chunk", with(48, {'j', 'u', 'n', 'k'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::ParseWav(c.file, "x.wav", &error), nullptr);
        // The message has to contain the name passed to ParseWav, so that a log line tells which
        // file was refused.
        EXPECT_NE(error.find("x.wav"), std::string::npos) << error;
    }
}

TEST(SpriteReader, ReadsSvgSizeAndBorderWithoutDecoding) {
    struct Case {
        const char* name;
        const char* text;
        int width, height;
        engine::Vec4 border;
    };
    // Quotes may be single or double, and the numbers in viewBox may be separated by spaces or
    // commas. A percentage is no pixel size, so the third row takes 120 by 40 from the viewBox
    // instead.
    for (const Case& c : {
             Case{"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="96"/>)", 160, 96, {}},
             Case{"px units, declaration and comment first",
                  "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n<svg width='64px' height='32px'></svg>", 64, 32, {}},
             Case{"viewBox when the size is relative",
                  R"(<svg width="100%" height="100%" viewBox="0 0 120, 40"></svg>)", 120, 40, {}},
             Case{"nine-slice border", R"(<svg width="128" height="96" data-border="40 30 40 30"></svg>)", 128, 96,
                  {40, 30, 40, 30}},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto s = engine::ParseSprite(testmedia::Text(c.text), "a.svg", &error);
        ASSERT_TRUE(s) << error;
        EXPECT_TRUE(s->svg);
        EXPECT_EQ(s->width, c.width);
        EXPECT_EQ(s->height, c.height);
        EXPECT_EQ(s->border, c.border);
        EXPECT_EQ(s->color, (engine::Color{1, 1, 1, 1}));  // drawn from its picture, tinted by the image
        // The sprite keeps the whole SVG text, including the byte order mark and comment that come
        // before the root tag.
        EXPECT_EQ(std::string(s->image.begin(), s->image.end()), c.text);
    }
    // Here a null result and a message naming the file are both required. In the border row the
    // first and third values add up to 40 + 40 = 80, more than the width of 64, whereas the
    // accepted border above uses 80 of 128.
    for (const char* bad : {
             R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)",           // no size at all
             R"(<svg width="0" height="10"/>)",                              // zero
             R"(<svg width="20000" height="10"/>)",                          // too large
             R"(<svg width="10em" height="10em"/>)",                         // unit we cannot read, no viewBox
             R"(<svg width="64" height="64" data-border="40 0 40 0"/>)",     // border wider than the picture
             R"(<svg width="64" height="64" data-border="1 2 3"/>)",         // three numbers
             R"(<svg width="64" height="64")",                               // tag never closes
             R"(<html><svg width="64" height="64"/></html>)",                // not the root element
         }) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_EQ(engine::ParseSprite(testmedia::Text(bad), "b.svg", &error), nullptr);
        EXPECT_NE(error.find("b.svg"), std::string::npos) << error;
    }
}

TEST(SpriteReader, ReadsPngSizeAndDescriptors) {
    // The error argument may be left out, as here and for the descriptor below.
    auto png = engine::ParseSprite(testmedia::PngHeader(300, 20), "a.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 300);
    EXPECT_EQ(png->height, 20);
    EXPECT_FALSE(png->image.empty());

    auto flat = engine::ParseSprite(testmedia::Text(R"({"sprite": {"width": 8, "height": 9, "color": [0, 0.5, 1]}})"),
                                    "b.json");
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->width, 8);
    EXPECT_EQ(flat->height, 9);
    // The descriptor gave three colour components, and the missing alpha becomes 1.
    EXPECT_EQ(flat->color, (engine::Color{0, 0.5f, 1, 1}));
    // A sprite described only by size and colour has no picture bytes, which tells it apart from a
    // PNG or SVG.
    EXPECT_TRUE(flat->image.empty());

    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes shortPng = testmedia::PngHeader(1, 1);
    // A PNG stores its width in bytes 16 to 19 and its height in bytes 20 to 23, so 20 bytes end
    // just before the height.
    shortPng.resize(20);
    for (const Case& c :
         {Case{"zero-size PNG", testmedia::PngHeader(0, 10)}, Case{"huge PNG", testmedia::PngHeader(100000, 10)},
          Case{"cut PNG", shortPng}, Case{"no size", testmedia::Text(R"({"sprite": {"color": "#fff"}})")},
          Case{"bad colour", testmedia::Text(R"({"sprite": {"width": 1, "height": 1, "color": "red"}})")},
          Case{"template", testmedia::Text(R"({"name": "NotASprite"})")}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::ParseSprite(c.file, "s", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
