// WindowRenderer: an SDL2 window that shows a World: its cameras' view of
// the scene (SceneRenderer's flat-shaded triangles), engine::ScreenLines
// over it, and the UI on top
// (CollectUiDrawList: images as colour fills with their fill amount,
// texts through SDL_ttf, canvas-group alpha, mask clip rectangles), then the
// frame's GUI labels (engine/ui/gui.h) over everything. The label of the
// InputField that has the keyboard shows a steady caret after its text.
//
// The game's logical screen (Input::screenWidth x screenHeight, portrait
// 1080 x 1920 by default) keeps its aspect inside the window: it is scaled
// to fit and letterboxed (WindowViewport), so any window size works.
// Sprites with an image file (PNG or SVG) are decoded by SDL2_image on first
// use and drawn as textures, tinted by the image colour; SVGs are rasterised
// at twice their size so that enlarged pictures stay sharp. Sliced images
// keep the sprite's border unstretched. Descriptor sprites (and a picture
// that fails to decode, logged once) are drawn as their flat colour.
//
// A graphic whose material's stencil comparison is NotEqual (engine/ui/mask.h)
// is drawn outside its masks: into an offscreen layer, the innermost named
// mask's graphic (its sprite's shape, clipped to the outer named masks'
// rectangles) erased from it, the layer then laid over the frame. Where the
// renderer has no render targets or custom blending (SDL's software
// renderer), the cut is the mask graphic's bounding rectangle instead (logged
// once).
//
// One instance per process (SDL's video subsystem); main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/scene_renderer.h"
#include "engine/render/window_viewport.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class World;
struct Sprite;
struct UiDrawItem;

struct WindowConfig {
    std::string title = "Handcaster";
    int width = 450;  // window size in window-manager units
    int height = 800;
    bool resizable = true;
    bool vsync = false;  // the frame loop paces itself
    // TrueType font for texts; bold texts use `boldFontPath`. A text with a
    // character the font lacks (Chinese, say) is drawn whole in
    // `fallbackFontPath`, which also holds Latin letters.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string fallbackFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

class WindowRenderer {
public:
    WindowRenderer();
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    // Opens the window; false with `error` when SDL has no display or the
    // renderer cannot be made. A missing font only disables texts (logged).
    bool Open(const WindowConfig& config, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Draws the frame into the back buffer (not shown until Present).
    void Draw(World& world);
    void Present();

    // The back buffer as a PNG file (a path ending in .png) or else a BMP
    // file (call between Draw and Present).
    bool SaveScreenshot(const std::string& path, std::string* error) const;
    // The back buffer as 0xRRGGBBAA pixels, row by row from the top.
    bool ReadPixels(std::vector<uint32_t>* pixels, int* width, int* height) const;

    // Where the logical screen lies in the drawable, as of now.
    WindowViewport viewport() const;
    // Drawable pixels per window-manager unit (above 1 on high-DPI screens).
    float pixelDensity() const;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    // Triangles drawn in the last frame (scene and UI).
    int lastTriangleCount() const { return lastTriangles_; }

private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    void DrawScene(World& world, const WindowViewport& vp);
    void DrawUi(World& world, const WindowViewport& vp);
    void DrawGuiLabels(World& world, const WindowViewport& vp);  // GUI::LabelsOf, over the UI
    void DrawImage(const UiDrawItem& item, const WindowViewport& vp);
    // The sprite's texture, decoded on first use; null for a flat sprite or
    // a picture SDL2_image cannot read.
    // The sprite's picture as a texture, decoded once (and once more in grey
    // when `grey`); null without a picture or when it cannot be decoded.
    SDL_Texture* SpriteTexture(const std::shared_ptr<Sprite>& sprite, bool grey = false);
    // Textured triangles: window points with texture coordinates, a fan from the first point.
    void FillTextured(const std::vector<Vec2>& windowPoints, const std::vector<Vec2>& uvs, SDL_Texture* texture,
                      const Color& c);
    void DrawText(const UiDrawItem& item, const WindowViewport& vp);
    void DrawItem(const UiDrawItem& item, const WindowViewport& vp);
    // A NotEqual stencil graphic: everywhere on `screen` but inside its masks (see above).
    void DrawOutsideMasks(const UiDrawItem& item, const std::vector<UiDrawItem>& items, const WindowViewport& vp,
                          const SDL_Rect& screen);
    // The drawable-sized layer of DrawOutsideMasks; null when the renderer cannot draw into textures.
    SDL_Texture* HoleLayer();
    void Fill(const std::vector<Vec2>& windowPoints, bool fan, const Color& c);
    // The font for `text` at this size: the configured one, or the fallback
    // when the configured one lacks a character of `text`.
    TTF_Font* Font(int pixelSize, bool bold, const std::string& text);
    TTF_Font* OpenFont(int pixelSize, bool bold, bool fallback);
    TextEntry* TextTexture(const std::string& text, int pixelSize, bool bold, int wrapPixels, int align);
    void EvictTexts();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ttfReady_ = false;
    WindowConfig config_;
    SceneRenderer scene_;
    std::vector<ScreenTriangle> triangles_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;  // (size, bold, fallback)
    std::map<std::string, TextEntry> texts_;
    struct SpriteEntry {
        std::weak_ptr<Sprite> sprite;  // the key's owner: a reused address is not mistaken for it
        SDL_Texture* texture = nullptr;
    };
    std::map<std::pair<const Sprite*, bool>, SpriteEntry> spriteTextures_;  // (sprite, grey)
    bool imageReady_ = false;
    // How fills and textured fills blend: BLEND, or the erase mode while DrawOutsideMasks cuts its hole.
    int drawMode_ = 0;
    SDL_Texture* holeLayer_ = nullptr;
    int holeLayerW_ = 0, holeLayerH_ = 0;
    bool holeFallbackWarned_ = false;
    int64_t frame_ = 0;
    int lastTriangles_ = 0;
    bool fontWarned_ = false;
    bool fallbackWarned_ = false;
};

}  // namespace engine
