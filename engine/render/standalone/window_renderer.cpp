/*
 * Draws a World into an SDL window, letterboxed by the viewport, and can read the finished frame
 * back. Open must succeed first; after that each frame is a Draw, an optional read of the pixels,
 * and a Present. Draw paints back to front: black bars, the cameras' triangles, screen lines, UI
 * items, then GUI labels. Sprites and texts become textures on first use and are kept in caches,
 * sprites until their owner is gone, texts until they have not been used for a while. The drawing
 * methods share the renderer's clip rectangle and blend mode: each sets the clip it needs, and
 * whoever changes the blend mode puts ordinary blending back.
 */
#include "engine/render/standalone/window_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/standalone/screen_lines_sdl.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Texts unused for this many frames give their textures back.
constexpr int64_t kTextKeepFrames = 120;

}  // namespace

WindowRenderer::WindowRenderer() = default;
WindowRenderer::~WindowRenderer() { Close(); }

// Starts from a closed state, so it can be called again on an open window. Video, window and
// renderer are required, and a failure undoes what was started; without image or font support it
// still succeeds, and the drawing methods do without.
bool WindowRenderer::Open(const WindowConfig& config, std::string* error) {
    Close();
    config_ = config;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL reads this hint when a texture is created, so it is set before any exists; "1" asks for
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!window_) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        // Close releases the video subsystem only when there is a window, so here it is released
        // directly.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    Uint32 rflags = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
    // A machine without accelerated drawing still gets a window, drawn by the CPU.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        if (error) *error = std::string("SDL renderer: ") + SDL_GetError();
        // The message is copied before this, since the calls in Close may replace SDL's error
        // text.
        Close();
        return false;
    }
    // The resting state for shapes without a texture. Fill and DrawOutsideMasks return to it after
    // using another mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    LogInfo("window: ", SDL_GetCurrentVideoDriver(), " video, ", info.name ? info.name : "?", " renderer");
    // IMG_Init returns the set of formats that are ready, so the PNG bit is tested rather than the
    // whole value.
    imageReady_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!imageReady_) LogWarning("SDL_image: ", IMG_GetError(), "; sprites are drawn as flat colours");
    if (TTF_WasInit() || TTF_Init() == 0)
        ttfReady_ = true;
    else
        LogWarning("SDL_ttf: ", TTF_GetError(), "; texts are not drawn");
    return true;
}

// Releases everything in dependency order: textures before the renderer that owns them, fonts
// before SDL_ttf shuts down, the renderer before its window. Destroying the renderer first would
// free its textures and leave the caches with dangling pointers. Each handle is reset, so a second
// call, or one on a window that was never opened, does nothing.
void WindowRenderer::Close() {
    if (holeLayer_) SDL_DestroyTexture(holeLayer_);
    holeLayer_ = nullptr;
    holeLayerW_ = holeLayerH_ = 0;
    for (auto& [key, e] : texts_) SDL_DestroyTexture(e.texture);
    texts_.clear();
    for (auto& [key, e] : spriteTextures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    spriteTextures_.clear();
    if (imageReady_) {
        IMG_Quit();
        imageReady_ = false;
    }
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (ttfReady_) {
        TTF_Quit();
        ttfReady_ = false;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Balances the one SDL_InitSubSystem of a successful Open, hence inside the window check.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Computed afresh on each call, so a resized window or a changed logical screen size takes effect
// at the next use. With no renderer the output counts as 1 x 1.
WindowViewport WindowRenderer::viewport() const {
    int w = 1, h = 1;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return WindowViewport::Fit(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()),
                               static_cast<float>(w), static_cast<float>(h));
}

// Output pixels per window unit, taken from the widths: an output 3000 wide for a window of 1500
// gives 2. It is 1 without a window or when the window has no width.
float WindowRenderer::pixelDensity() const {
    if (!renderer_ || !window_) return 1;
    int ow = 1, oh = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
}

void WindowRenderer::Draw(World& world) {
    if (!renderer_) return;
    // Advanced before anything is drawn: texts used in this frame are stamped with this number,
    // and EvictTexts at the end measures their age against it.
    ++frame_;
    lastTriangles_ = 0;
    const WindowViewport vp = viewport();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars
    SDL_RenderClear(renderer_);
    DrawScene(world, vp);
    lastTriangles_ += DrawScreenLines(renderer_, vp);  // over the scene, under the UI
    DrawUi(world, vp);
    DrawGuiLabels(world, vp);
    // Leaves no clip behind, so whatever draws or reads after this has the whole output.
    SDL_RenderSetClipRect(renderer_, nullptr);
    EvictTexts();
}

// Draws each label at its texture's own size from the top-left corner of its rectangle, without
// wrapping, so a long text runs past the rectangle's width. The font size follows the letterbox
// scale: 16 at scale 1.5 is rendered at 24 pixels, not stretched.
void WindowRenderer::DrawGuiLabels(World& world, const WindowViewport& vp) {
    const std::vector<GuiLabel> labels = GUI::LabelsOf(world);
    if (labels.empty()) return;
    const Vec4 screen = vp.WindowRect();
    // WindowRect packs x, y, width and height into the Vec4, so z and w are sizes, not a far
    // corner.
    const SDL_Rect screenRect{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                              static_cast<int>(std::lround(screen.z)), static_cast<int>(std::lround(screen.w))};
    SDL_RenderSetClipRect(renderer_, &screenRect);  // a label off the screen's edge stays off the bars
    for (const GuiLabel& l : labels) {
        if (l.text.empty()) continue;
        const int pixelSize = static_cast<int>(std::lround(l.fontSize * vp.scale));
        if (pixelSize < 1) continue;
        TextEntry* e = TextTexture(l.text, pixelSize, false, 0, 0);
        if (!e) continue;
        // GUI rectangles are top-left based; the viewport maps y-up screen pixels.
        const Vec2 topLeft = vp.ScreenToWindow({l.rect.x, vp.screenH - l.rect.y});
        const SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(e->w), static_cast<float>(e->h)};
        const SDL_Color c = ToSdl(l.color);
        // The texture holds white glyphs and the colour is multiplied in here. Labels with the
        // same text and size share one texture, so both mods must be set before each copy or the
        // previous user's colour would show.
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
        // A copied texture is counted as the two triangles of its rectangle.
        lastTriangles_ += 2;
    }
}

// Shows the frame. ReadPixels and SaveScreenshot must run before it, as the back buffer is
// undefined afterwards.
void WindowRenderer::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

// Paints the world's cameras one over another, each clipped to the part of its rectangle that lies
// on the logical screen. The count of triangles goes into lastTriangles_.
void WindowRenderer::DrawScene(World& world, const WindowViewport& vp) {
    const Vec4 screen = vp.WindowRect();
    const SDL_Rect screenRect{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                              static_cast<int>(std::lround(screen.z)), static_cast<int>(std::lround(screen.w))};
    SDL_RenderSetClipRect(renderer_, &screenRect);

    std::vector<Camera*> cameras;
    // The list is not limited to one world, so cameras of other worlds are dropped here along with
    // disabled ones and those without an owner.
    for (Camera* c : Camera::allCameras())
        if (c && c->HasOwner() && c->isActiveAndEnabled() && c->gameObject().world() == &world) cameras.push_back(c);
    // Lower depth first, so a camera of depth 1 paints over one of depth 0. The stable sort keeps
    // cameras of equal depth in list order, which keeps the picture the same from frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (cameras.empty()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &screenRect);
        return;
    }
    for (Camera* cam : cameras) {
        const Vec4 pr = cam->pixelRect();
        // pixelRect is x, y, width, height with y up, while window y runs down, so the window's
        // top-left corner comes from the rectangle's upper edge. For {0, 0, 400, 600} the two
        // corners mapped are (0, 600) and (400, 0).
        const Vec2 tl = vp.ScreenToWindow({pr.x, pr.y + pr.w});
        const Vec2 br = vp.ScreenToWindow({pr.x + pr.z, pr.y});
        const SDL_Rect camRect{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                               static_cast<int>(std::lround(br.x - tl.x)), static_cast<int>(std::lround(br.y - tl.y))};
        SDL_Rect clip;
        // A camera wholly off the screen is skipped; the others can never paint onto the bars.
        if (!SDL_IntersectRect(&camRect, &screenRect, &clip)) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        // Skybox is filled with the background colour just like SolidColor. With other flags
        // nothing is filled and the picture of the cameras before stays underneath.
        if (cam->clearFlags == Camera::ClearFlags::SolidColor || cam->clearFlags == Camera::ClearFlags::Skybox) {
            Color bg = cam->backgroundColor;
            SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
            SDL_RenderFillRect(renderer_, &clip);
        }
        // SDL's renderer has no depth buffer, so the order in which the triangles are collected
        // decides what covers what.
        scene_.Collect(world, *cam, &triangles_);
        std::vector<SDL_Vertex> verts;
        verts.reserve(triangles_.size() * 3);
        for (const ScreenTriangle& t : triangles_) {
            const SDL_Color c = ToSdl(t.color);
            for (const Vec2& p : t.p) {
                const Vec2 w = vp.ScreenToWindow(p);
                verts.push_back(SDL_Vertex{{w.x, w.y}, c, {0, 0}});
            }
        }
        if (!verts.empty())
            SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
        lastTriangles_ += static_cast<int>(triangles_.size());
    }
    // Widens the clip from the last camera's rectangle to the whole screen again, since
    // DrawScreenLines runs next and sets no clip itself.
    SDL_RenderSetClipRect(renderer_, &screenRect);
}

// Draws a flat polygon in window pixels. n points give n - 2 triangles that share the first: five
// points make (0,1,2), (0,2,3) and (0,3,4). The polygon must therefore be visible in full from its
// first point. Fewer than three points or a fully transparent colour draw nothing.
void WindowRenderer::Fill(const std::vector<Vec2>& pts, bool fan, const Color& c) {
    if (pts.size() < 3 || c.a <= 0) return;
    const SDL_Color sc = ToSdl(c);
    std::vector<SDL_Vertex> verts;
    verts.reserve((pts.size() - 2) * 3);
    // A fan from the first point (radial fills put their centre there; quads are convex).
    (void)fan;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        verts.push_back(SDL_Vertex{{pts[0].x, pts[0].y}, sc, {0, 0}});
        verts.push_back(SDL_Vertex{{pts[i].x, pts[i].y}, sc, {0, 0}});
        verts.push_back(SDL_Vertex{{pts[i + 1].x, pts[i + 1].y}, sc, {0, 0}});
    }
    // drawMode_ is 0 for ordinary blending and is set only while DrawOutsideMasks cuts a hole.
    // Geometry without a texture takes the renderer's blend mode, so that is the one switched and
    // put back.
    if (drawMode_) SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(drawMode_));
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    if (drawMode_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    lastTriangles_ += static_cast<int>(verts.size() / 3);
}

// Draws the UI list in its order, later items over earlier ones. Items with a NotEqual stencil
// test and masks above them go to DrawOutsideMasks; the rest are limited by a clip rectangle.
void WindowRenderer::DrawUi(World& world, const WindowViewport& vp) {
    const Vec4 screen = vp.WindowRect();
    const SDL_Rect screenRect{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                              static_cast<int>(std::lround(screen.z)), static_cast<int>(std::lround(screen.w))};
    const std::vector<UiDrawItem> items = CollectUiDrawList(world);
    for (const UiDrawItem& item : items) {
        // An item skipped here can still act as a mask: DrawOutsideMasks looks masks up by their
        // index in the full list, so the list must not be filtered beforehand.
        if (!item.visible || !item.graphic || item.color.a <= 0) continue;
        if (item.material && item.material->stencil.comp == CompareFunction::NotEqual && !item.stencilMasks.empty()) {
            DrawOutsideMasks(item, items, vp, screenRect);
            continue;
        }
        SDL_Rect clip = screenRect;
        if (item.clipped) {
            // The clip rectangle is in canvas units; scaleFactor takes it to screen pixels and the
            // viewport to window pixels. The y flip makes the minimum corner the lower one, hence
            // std::min and fabs below.
            const Vec2 a = vp.ScreenToWindow(item.clipRect.min() * item.scaleFactor);
            const Vec2 b = vp.ScreenToWindow(item.clipRect.max() * item.scaleFactor);
            const SDL_Rect mask{
                static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
                static_cast<int>(std::ceil(std::fabs(b.x - a.x))), static_cast<int>(std::ceil(std::fabs(b.y - a.y)))};
            // An item clipped away entirely is not drawn at all.
            if (!SDL_IntersectRect(&mask, &screenRect, &clip)) continue;
        }
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawItem(item, vp);
    }
}

// Anything that is not a Text goes to DrawImage, which draws graphics it does not recognise as a
// flat quad.
void WindowRenderer::DrawItem(const UiDrawItem& item, const WindowViewport& vp) {
    if (dynamic_cast<Text*>(item.graphic))
        DrawText(item, vp);
    else
        DrawImage(item, vp);
}

namespace {

// A canvas-unit rectangle of an item as window pixels, rounded outwards.
SDL_Rect WindowRectOf(const Rect& r, float scaleFactor, const WindowViewport& vp) {
    const Vec2 a = vp.ScreenToWindow(r.min() * scaleFactor);
    const Vec2 b = vp.ScreenToWindow(r.max() * scaleFactor);
    // Rounded outwards so that partly covered pixels are included: edges at 10.3 and 20.2 become
    // 10 and 21, a width of 11.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The axis-aligned box around four corners. For a rotated item it is larger than the item itself.
Rect BoundsOf(const std::array<Vec2, 4>& c) {
    Vec2 mn = c[0], mx = c[0];
    for (const Vec2& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}

// dst *= 1 - src alpha, colour and alpha alike: what is drawn is cut out of a premultiplied layer.
SDL_BlendMode EraseMode() {
    // A layer pixel of alpha 1 under a mask pixel of alpha 0.25 keeps 0.75, so soft mask edges
    // give soft hole edges.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// A layer drawn with ordinary blending over a clear start holds premultiplied colour.
SDL_BlendMode PremultipliedMode() {
    // White of alpha 0.5 blended over the cleared layer is stored as colour 0.5, alpha 0.5.
    // Copying that with ordinary blending would multiply by alpha again and give 0.25, so the
    // source factor is one here.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace

// Returns the off-screen layer as large as the output, creating it on first use and again after a
// resize. It returns null when the renderer cannot draw into textures, lacks the blend mode, or
// has an output without area; DrawOutsideMasks then falls back to rectangles. The renderer object
// keeps ownership of the texture.
SDL_Texture* WindowRenderer::HoleLayer() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The layer is copied over the whole output, so one of another size would stretch the picture.
    if (holeLayer_ && (w != holeLayerW_ || h != holeLayerH_)) {
        SDL_DestroyTexture(holeLayer_);
        holeLayer_ = nullptr;
    }
    if (!holeLayer_ && w > 0 && h > 0) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) return nullptr;
        holeLayer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!holeLayer_) return nullptr;
        // Without this mode the layer could not be copied correctly, so it is given up rather than
        // kept.
        if (SDL_SetTextureBlendMode(holeLayer_, PremultipliedMode()) != 0) {
            SDL_DestroyTexture(holeLayer_);
            holeLayer_ = nullptr;
            return nullptr;
        }
        holeLayerW_ = w;
        holeLayerH_ = h;
    }
    return holeLayer_;
}

// Draws an item everywhere except inside the masks its stencil reference names. The item goes onto
// the hole layer, the innermost named mask's shape is erased from it, and the layer is copied to
// the window. Outer named masks only limit the erased area, by their bounding rectangles. Erasing
// on a layer is what keeps the picture already in the window visible through the hole.
void WindowRenderer::DrawOutsideMasks(const UiDrawItem& item, const std::vector<UiDrawItem>& items,
                                      const WindowViewport& vp, const SDL_Rect& screen) {
    const StencilState& st = item.material->stencil;
    // The masks the reference names: bit k is the k-th mask from the canvas down.
    std::vector<const UiDrawItem*> named;
    // At most eight masks, one for each bit of an 8-bit stencil. A masked reference of 3 (binary
    // 11) names masks 0 and 1: mask 1 is cut out and mask 0 limits the cut. An index outside the
    // list is ignored.
    for (size_t k = 0; k < item.stencilMasks.size() && k < 8; ++k) {
        const int index = item.stencilMasks[k];
        if (((st.ref & st.readMask) >> k) & 1 && index >= 0 && index < static_cast<int>(items.size()))
            named.push_back(&items[static_cast<size_t>(index)]);
    }
    SDL_Rect cutClip = screen;  // the outer named masks' rectangles
    // Stops before the last named mask, which is cut by its shape further down.
    for (size_t k = 0; k + 1 < named.size(); ++k) {
        const SDL_Rect r = WindowRectOf(BoundsOf(named[k]->corners), named[k]->scaleFactor, vp);
        // If the outer masks do not overlap, no place lies inside all of them; the empty rectangle
        // then means no hole and the item is drawn whole.
        if (!SDL_IntersectRect(&r, &cutClip, &cutClip)) cutClip = SDL_Rect{0, 0, 0, 0};
    }
    if (named.empty()) return;  // the reference names no mask: the test never passes here
    const UiDrawItem& cut = *named.back();

    SDL_Texture* layer = HoleLayer();
    const SDL_BlendMode erase = EraseMode();
    SDL_Texture* cutTexture = nullptr;
    if (const auto* image = dynamic_cast<const Image*>(cut.graphic)) cutTexture = SpriteTexture(image->sprite, false);
    // Finds out whether erasing is possible by setting the mode on the renderer and on the mask's
    // texture; SDL refuses a mode it cannot do. Both are set back to ordinary blending right
    // after, whatever the answer, because the item itself is drawn first.
    const bool canErase = layer && SDL_SetRenderDrawBlendMode(renderer_, erase) == 0 &&
                          (!cutTexture || SDL_SetTextureBlendMode(cutTexture, erase) == 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (cutTexture) SDL_SetTextureBlendMode(cutTexture, SDL_BLENDMODE_BLEND);

    if (!canErase) {
        if (!holeFallbackWarned_) {
            LogWarning("window: this renderer cannot cut shaped holes; a hole is its mask's bounding rectangle");
            holeFallbackWarned_ = true;
        }
        SDL_Rect hole = WindowRectOf(BoundsOf(cut.corners), cut.scaleFactor, vp);
        // An empty hole at the screen's corner leaves the lower band covering the whole screen and
        // the other three empty, so the item is drawn complete.
        if (!SDL_IntersectRect(&hole, &cutClip, &hole)) hole = SDL_Rect{screen.x, screen.y, 0, 0};
        // The four bands of the screen around the hole.
        const SDL_Rect bands[4] = {{screen.x, screen.y, screen.w, hole.y - screen.y},
                                   {screen.x, hole.y + hole.h, screen.w, screen.y + screen.h - hole.y - hole.h},
                                   {screen.x, hole.y, hole.x - screen.x, hole.h},
                                   {hole.x + hole.w, hole.y, screen.x + screen.w - hole.x - hole.w, hole.h}};
        // For a 100 x 100 screen with a 40 x 10 hole at (20, 30) the bands are 100 x 30 above, 100
        // x 60 below, 20 x 10 to the left and 40 x 10 to the right. They do not overlap, so a
        // translucent item is blended once at each pixel even though it is drawn up to four times.
        for (const SDL_Rect& band : bands) {
            if (band.w <= 0 || band.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &band);
            DrawItem(item, vp);
        }
        return;
    }

    SDL_SetRenderTarget(renderer_, layer);
    // Cleared to fully transparent: the layer is reused, and anything left in it would be copied
    // into the window with this item.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Set after the change of target, because SDL does not carry the clip rectangle over to a
    // texture target.
    SDL_RenderSetClipRect(renderer_, &screen);
    DrawItem(item, vp);
    if (cutClip.w > 0 && cutClip.h > 0) {
        SDL_RenderSetClipRect(renderer_, &cutClip);
        // A copy, since the list is shared and the mask may be drawn in its own right with its own
        // colour. Full alpha matters: at 0.5 the erase would leave half of the item in the hole.
        UiDrawItem shape = cut;
        shape.color = Color{1, 1, 1, 1};  // the mask's shape, whatever its graphic's colour
        // Passes the erase mode to Fill and FillTextured, which read it on each call. It has to go
        // back to 0 straight after, or every later shape would erase instead of paint.
        drawMode_ = static_cast<int>(erase);
        DrawImage(shape, vp);
        drawMode_ = 0;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // Back in the window, the clip keeps the copy off the bars. The layer matches the output in
    // size, so it is copied pixel for pixel.
    SDL_RenderSetClipRect(renderer_, &screen);
    SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
}

namespace {

// The nine patches of a Sliced image in its unit square, each as a quad
// (bottom-left, top-left, top-right, bottom-right) with its texture
// coordinates: the border widths stay in canvas units, the middle stretches.
// `b` is the border in canvas units and `t` in texture fractions (left,
// bottom, right, top).
void SlicedPatches(const Rect& r, const Vec4& b, const Vec4& t, std::vector<std::array<Vec2, 4>>* units,
                   std::vector<std::array<Vec2, 4>>* uvs) {
    // A border wider than the rectangle shrinks in proportion.
    const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1;
    // Borders of 30 at the bottom and 30 at the top in a height of 40 give 40 / 60, so each
    // becomes 20 and the middle row has no height.
    const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1;
    // Keeps the divisions below finite for a rectangle with no width or height.
    const float w = std::max(r.width, 1e-6f), h = std::max(r.height, 1e-6f);
    // For a width of 200 with borders of 20 the cuts are 0, 0.1, 0.9 and 1. On a texture 64 wide
    // the matching cuts in `us` are 0, 0.3125, 0.6875 and 1.
    const float xs[4] = {0, b.x * sx / w, 1 - b.z * sx / w, 1};
    const float ys[4] = {0, b.y * sy / h, 1 - b.w * sy / h, 1};
    // Not scaled by sx or sy: a shrunken border still shows the whole of its part of the texture.
    const float us[4] = {0, t.x, 1 - t.z, 1};
    const float vs[4] = {0, t.y, 1 - t.w, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Patches go in row by row from the bottom. `units` and `uvs` are filled in step, so
            // entry k of one belongs to entry k of the other, corner by corner.
            units->push_back({Vec2{xs[i], ys[j]}, Vec2{xs[i], ys[j + 1]}, Vec2{xs[i + 1], ys[j + 1]},
                              Vec2{xs[i + 1], ys[j]}});
            uvs->push_back({Vec2{us[i], vs[j]}, Vec2{us[i], vs[j + 1]}, Vec2{us[i + 1], vs[j + 1]},
                            Vec2{us[i + 1], vs[j]}});
        }
}

// Each pixel of an RGBA32 surface to its luminance (Rec. 601 weights), alpha kept.
void Greyscale(SDL_Surface& surface) {
    // If the surface cannot be locked it keeps its colours.
    if (SDL_LockSurface(&surface) != 0) return;
    for (int y = 0; y < surface.h; ++y) {
        // Rows are stepped by pitch, which can be larger than 4 * w because of padding.
        auto* row = static_cast<Uint8*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            Uint8* p = row + 4 * x;
            // Pure red (255, 0, 0) gives 76.245 and so 76 in all three channels.
            const auto l = static_cast<Uint8>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
            p[0] = p[1] = p[2] = l;
        }
    }
    SDL_UnlockSurface(&surface);
}

// The UI's grey look: a graphic whose material has the greyscale shader.
bool DrawsGrey(const Graphic& g) { return g.material && g.material->shader == Shaders::kUiGreyscale; }

// The same weights as Greyscale, on 0..1 values, so a flat colour and a greyed texture of that
// colour agree.
Color GreyOf(const Color& c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

}  // namespace

// Returns the sprite's texture, decoding the image on first use; the coloured and the grey version
// are separate entries. The cache owns the texture, so callers must not destroy it. Null means the
// caller should draw a flat colour. A failed decode is stored as null too, so it is neither
// repeated nor logged on every frame.
SDL_Texture* WindowRenderer::SpriteTexture(const std::shared_ptr<Sprite>& sprite, bool grey) {
    if (!sprite || !sprite->hasImage() || !imageReady_) return nullptr;
    const auto key = std::make_pair(static_cast<const Sprite*>(sprite.get()), grey);
    auto it = spriteTextures_.find(key);
    if (it != spriteTextures_.end()) {
        // The key is only an address, and a new sprite may be allocated where a dead one was. The
        // entry's weak pointer tells them apart; on a mismatch the old texture is destroyed and
        // the image decoded anew.
        if (it->second.sprite.lock() == sprite) return it->second.texture;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        spriteTextures_.erase(it);
    }
    // The stream reads straight from the sprite's bytes without copying them, so it is used up
    // before this method returns.
    SDL_RWops* rw = SDL_RWFromConstMem(sprite->image.data(), static_cast<int>(sprite->image.size()));
    SDL_Surface* surface = nullptr;
    if (rw) {
        if (sprite->svg) {
            // Vector images are rasterised at twice their size to stay sharp when enlarged, unless
            // a side is over 1024: 300 x 200 becomes 600 x 400, while 2000 x 500 stays as it is.
            const int scale = std::max(sprite->width, sprite->height) > 1024 ? 1 : 2;
            surface = IMG_LoadSizedSVG_RW(rw, sprite->width * scale, sprite->height * scale);
            // The SVG loader leaves the stream open, so it is closed here; IMG_Load_RW below is
            // told to close it by its second argument.
            SDL_RWclose(rw);
        } else {
            surface = IMG_Load_RW(rw, 1);
        }
    }
    if (surface && grey) {
        // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which
        // Greyscale depends on. If the conversion fails the sprite stays coloured.
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
            SDL_FreeSurface(surface);
            surface = rgba;
            Greyscale(*surface);
        }
    }
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else
        LogWarning("sprite '", sprite->name, "' could not be decoded (", IMG_GetError(), "); drawn as a flat colour");
    spriteTextures_[key] = SpriteEntry{sprite, texture};
    // Sprites that are gone give their textures back.
    for (auto e = spriteTextures_.begin(); e != spriteTextures_.end();) {
        // Runs only after a new image was decoded, so lookups that hit the cache stay cheap. The
        // entry just added survives, because the caller still holds its sprite.
        if (e->second.sprite.expired()) {
            if (e->second.texture) SDL_DestroyTexture(e->second.texture);
            e = spriteTextures_.erase(e);
        } else {
            ++e;
        }
    }
    return texture;
}

// The textured counterpart of Fill, with the same fan and the same limits. Each point has its
// texture coordinate at the same index, so lists of different lengths draw nothing. The vertex
// colour is multiplied with the texture, and white leaves it unchanged.
void WindowRenderer::FillTextured(const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs, SDL_Texture* texture,
                                  const Color& c) {
    if (pts.size() < 3 || pts.size() != uvs.size() || c.a <= 0) return;
    const SDL_Color sc = ToSdl(c);
    std::vector<SDL_Vertex> verts;
    verts.reserve((pts.size() - 2) * 3);
    // Texture rows run from the top; the unit square's v runs from the bottom.
    auto vertex = [&](size_t i) { return SDL_Vertex{{pts[i].x, pts[i].y}, sc, {uvs[i].x, 1 - uvs[i].y}}; };
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        verts.push_back(vertex(0));
        verts.push_back(vertex(i));
        verts.push_back(vertex(i + 1));
    }
    // Textured geometry takes the blend mode of the texture, not of the renderer. The texture is
    // cached and shared, so ordinary blending is put back for its next user.
    if (drawMode_) SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(drawMode_));
    SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    if (drawMode_) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    lastTriangles_ += static_cast<int>(verts.size() / 3);
}

// Builds the shape as a polygon in the item's unit square, pairs it with texture coordinates, and
// maps it onto the item's four window corners, so rotated items need no special case. Fill,
// slicing and aspect only change the polygon. Without a texture the same polygon is drawn flat.
void WindowRenderer::DrawImage(const UiDrawItem& item, const WindowViewport& vp) {
    std::array<Vec2, 4> quad;
    for (int i = 0; i < 4; ++i) quad[i] = vp.ScreenToWindow(item.corners[i] * item.scaleFactor);
    Color c = item.color;
    std::vector<Vec2> unit{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<Vec2> uv;  // texture coordinates of `unit`, before an aspect squeeze
    SDL_Texture* texture = nullptr;
    const Image* image = dynamic_cast<Image*>(item.graphic);
    const bool grey = item.graphic && DrawsGrey(*item.graphic);
    // The tint is greyed as well, since a coloured tint would colour the grey texture again.
    if (grey) c = GreyOf(c);
    if (image) {
        texture = SpriteTexture(image->sprite, grey);
        // The sprite has no usable texture, so its own colour stands in, multiplied by the tint:
        // 0.5 times 0.8 gives 0.4.
        if (image->sprite && !texture) {
            const Color s = grey ? GreyOf(image->sprite->color) : image->sprite->color;
            c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
        }
        if (image->type == ImageType::Filled)
            unit = FillPolygon(image->fillMethod, image->fillOrigin, image->fillClockwise, image->fillAmount());
        // Taken after the fill and before the aspect squeeze. A half-filled image therefore shows
        // half of the texture rather than all of it squashed, while the squeeze below moves the
        // points and leaves the texture coordinates alone.
        uv = unit;
        if (texture && image->type == ImageType::Sliced && image->rectTransform()) {
            const Sprite& s = *image->sprite;
            const Vec4 border = s.border;
            // Without a border, or without a size to divide it by, a sliced image is drawn like a
            // simple one.
            if (border != Vec4(0) && s.width > 0 && s.height > 0) {
                const Vec4 fractions{border.x / s.width, border.y / s.height, border.z / s.width,
                                     border.w / s.height};
                std::vector<std::array<Vec2, 4>> units, uvs;
                SlicedPatches(image->rectTransform()->rect(), border, fractions, &units, &uvs);
                for (size_t k = 0; k < units.size(); ++k) {
                    std::vector<Vec2> pts, tex(uvs[k].begin(), uvs[k].end());
                    for (const Vec2& u : units[k]) pts.push_back(MapUnitToQuad(quad, u));
                    FillTextured(pts, tex, texture, c);
                }
                // The nine patches are the whole image, so the aspect squeeze below does not apply
                // to sliced images.
                return;
            }
        }
        if (image->preserveAspect && image->rectTransform()) {
            // Squeeze the unit square onto the aspect-kept part of the rectangle.
            const Rect r = image->rectTransform()->rect();
            // With r 200 x 100 at the origin and d 100 x 100 at x 50, unit x 0 becomes 50 / 200 =
            // 0.25 and unit x 1 becomes 150 / 200 = 0.75.
            const Rect d = image->DrawRect();
            if (r.width > 0 && r.height > 0) {
                for (Vec2& p : unit)
                    p = {(d.x - r.x + p.x * d.width) / r.width, (d.y - r.y + p.y * d.height) / r.height};
            }
        }
    } else if (auto* raw = dynamic_cast<RawImage*>(item.graphic)) {
        texture = SpriteTexture(raw->texture, grey);
        if (raw->texture && !texture) {
            const Color s = grey ? GreyOf(raw->texture->color) : raw->texture->color;
            c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
        }
        // uvRect picks the part of the texture to show: {0.5, 0, 0.5, 1} maps unit x 0..1 to
        // 0.5..1, the right half.
        const Rect u = raw->uvRect;
        for (const Vec2& p : unit) uv.push_back({u.x + p.x * u.width, u.y + p.y * u.height});
    }
    std::vector<Vec2> pts;
    pts.reserve(unit.size());
    for (const Vec2& u : unit) pts.push_back(MapUnitToQuad(quad, u));
    if (texture)
        FillTextured(pts, uv, texture, c);
    else
        Fill(pts, true, c);
}

namespace {

// The code points of a UTF-8 string; a malformed sequence reads as U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The number of bytes that follow the first one. 9 marks a byte that cannot begin a
        // character and fails the check on the next line, as does a sequence cut off by the end of
        // the text.
        const size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 9;
        bool ok = extra <= 3 && i + extra < text.size();
        // The bytes C3 A9 have one extra byte: the first leaves 3, and 3 << 6 | 0x29 is 0xE9.
        uint32_t cp = ok ? (b & (0x7Fu >> extra)) : 0;
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a malformed byte it moves on by one only, so a valid character right behind it is
        // still read.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace

// Opens a font once for each size, weight and choice of file, and keeps it in fonts_ until Close;
// callers do not own it. Null means it could not be opened or fonts are not available.
TTF_Font* WindowRenderer::OpenFont(int pixelSize, bool bold, bool fallback) {
    if (!ttfReady_) return nullptr;
    // Clamped before the key is built, so all sizes above 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_tuple(pixelSize, bold, fallback);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (fallback) {
        f = TTF_OpenFont(config_.fallbackFontPath.c_str(), pixelSize);
        // There is one fallback file for both weights, so bold is produced by SDL_ttf's style
        // instead.
        if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (!f && !fallbackWarned_) {
            LogWarning("font ", config_.fallbackFontPath, ": ", TTF_GetError(), "; texts it would draw use ",
                       config_.fontPath);
            fallbackWarned_ = true;
        }
    } else {
        f = TTF_OpenFont((bold ? config_.boldFontPath : config_.fontPath).c_str(), pixelSize);
        // A missing bold file gives the regular font in its place, stored under the bold key.
        if (!f && bold) f = TTF_OpenFont(config_.fontPath.c_str(), pixelSize);
        if (!f && !fontWarned_) {
            LogWarning("font ", config_.fontPath, ": ", TTF_GetError(), "; texts are not drawn");
            fontWarned_ = true;
        }
    }
    if (f) fonts_[key] = f;  // a font that failed is tried again (cheaply: it warns once)
    return f;
}

// Chooses one font for the whole text: the first non-ASCII character that the regular font lacks
// moves all of it to the fallback, so fonts are not mixed within a text. If the fallback cannot be
// opened the regular font is used all the same.
TTF_Font* WindowRenderer::Font(int pixelSize, bool bold, const std::string& text) {
    TTF_Font* f = OpenFont(pixelSize, bold, false);
    if (!f) return nullptr;
    for (uint32_t cp : CodePoints(text)) {
        if (cp < 0x80 || TTF_GlyphIsProvided32(f, cp)) continue;
        TTF_Font* fallback = OpenFont(pixelSize, bold, true);
        return fallback ? fallback : f;
    }
    return f;
}

// Returns the cached picture of a text, rendering it when it is new. The pointer refers to the
// cache's own entry: use it at once, as EvictTexts may erase the entry at the end of a frame.
// Failures are not stored, so they are tried again at the next draw.
WindowRenderer::TextEntry* WindowRenderer::TextTexture(const std::string& text, int pixelSize, bool bold,
                                                       int wrapPixels, int align) {
    // Holds everything that changes the pixels, for example "24n0:0:Hi" for size 24, normal
    // weight, no wrapping, left aligned. The colour is left out because it is applied when the
    // texture is copied. The text comes last, so characters in it cannot be mistaken for the other
    // parts.
    const std::string key = std::to_string(pixelSize) + (bold ? "b" : "n") + std::to_string(wrapPixels) + ":" +
                            std::to_string(align) + ":" + text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold, text);
    if (!font) return nullptr;
    // The font object is shared through fonts_ and remembers its alignment, so this is set before
    // each rendering.
    TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, std::max(wrapPixels, 0));
    if (!surface) return nullptr;
    TextEntry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.w = surface->w;
    e.h = surface->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(surface);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = e);
}

// Without this a text that keeps changing, such as a counter, would leave a texture behind for
// every value. An entry last used in frame 10 is kept through frame 130 and dropped in frame 131.
void WindowRenderer::EvictTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Places a text inside its item's rectangle: find the window rectangle, choose the font size, get
// the texture, align it, then add the caret if this label belongs to the field being edited. The
// texture is copied upright, so for a rotated item the box around its corners serves as the
// rectangle.
void WindowRenderer::DrawText(const UiDrawItem& item, const WindowViewport& vp) {
    auto* label = static_cast<Text*>(item.graphic);
    const std::string text = PlainText(label->text, label->supportRichText);
    // The label of the field that has the keyboard shows a caret after its text, also when it is empty.
    const InputField* editing = InputField::Focused();
    const bool caret = editing && editing->textComponent.get() == label;
    if (text.empty() && !caret) return;
    Vec2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (const Vec2& c : item.corners) {
        const Vec2 w = vp.ScreenToWindow(c * item.scaleFactor);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    const float unitsToPixels = item.scaleFactor * vp.scale;  // window pixels per canvas unit
    const float rectW = mx.x - mn.x, rectH = mx.y - mn.y;
    const bool bold = label->fontStyle == FontStyle::Bold || label->fontStyle == FontStyle::BoldAndItalic;
    const bool wrap = label->horizontalOverflow == HorizontalWrapMode::Wrap;
    const int anchor = static_cast<int>(label->alignment);
    // The alignment counts through a 3 x 3 grid row by row from the upper left: 5 gives column 2
    // and row 1, which is right and middle.
    const int hAlign = anchor % 3, vAlign = anchor / 3;
    // At least 1, because a wrap width of 0 tells TextTexture not to wrap at all.
    const int wrapPixels = wrap ? std::max(1, static_cast<int>(rectW)) : 0;

    float size = label->fontSize;
    if (label->resizeTextForBestFit) {
        // Largest size from max down to min whose text fits the rectangle.
        const float lo = static_cast<float>(label->resizeTextMinSize),
                    hi = static_cast<float>(label->resizeTextMaxSize);
        // Used when no size in the loop fits: the minimum, but not below 1, even if the text then
        // overflows.
        size = std::max(lo, 1.0f);
        // Steps of a twelfth of the range, but at least 1, keep this to about a dozen
        // measurements. From 40 down to 10 the step is 2.5: 40, 37.5, 35 and so on.
        for (float s = hi; s >= lo && s >= 1; s -= std::max(1.0f, (hi - lo) / 12)) {
            TTF_Font* f = Font(static_cast<int>(std::lround(s * unitsToPixels)), bold, text);
            if (!f) break;
            int w = 0, h = 0;
            TTF_SizeUTF8(f, text.c_str(), &w, &h);
            // The text is measured as one line and the number of wrapped lines estimated from it:
            // 250 pixels in a rectangle 100 wide count as 3 lines, and at a line skip of 20 they
            // need a height of 60.
            const int lines = wrap && rectW > 0 ? static_cast<int>(std::ceil(w / rectW)) : 1;
            if ((wrap || w <= rectW) && lines * TTF_FontLineSkip(f) <= rectH + 1) {
                size = s;
                break;
            }
        }
    }
    const int pixelSize = static_cast<int>(std::lround(size * unitsToPixels));
    if (pixelSize < 1) return;
    TextEntry* e = text.empty() ? nullptr : TextTexture(text, pixelSize, bold, wrapPixels, hAlign);
    if (!e && !caret) return;
    const SDL_Color c = ToSdl(item.color);
    float w = 0, h = 0;
    if (e) {
        w = static_cast<float>(e->w);
        h = static_cast<float>(e->h);
    } else if (TTF_Font* f = Font(pixelSize, bold, " ")) {
        // An empty field has no texture, but its caret needs a height to be aligned by, so the
        // font's height is used.
        h = static_cast<float>(TTF_FontHeight(f));
    }
    // Eight hundredths of the font size, but at least 2 pixels: size 50 gives 4, size 20 gives 2.
    // The gap before the caret is equally wide.
    const float caretW = caret ? std::max(2.0f, std::round(pixelSize * 0.08f)) : 0;
    const float gap = caretW;
    // A right-aligned text makes room for the caret on its right.
    const float room = caret && hAlign == 2 ? gap + caretW : 0;
    // Centred in a rectangle from 100 to 300, a text 80 wide starts at 160. One wider than the
    // rectangle sticks out equally on both sides. Window y grows downwards, so row 0 starts at
    // mn.y, the upper edge.
    float x = hAlign == 0 ? mn.x : hAlign == 1 ? (mn.x + mx.x - w) * 0.5f : mx.x - w - room;
    float y = vAlign == 0 ? mn.y : vAlign == 1 ? (mn.y + mx.y - h) * 0.5f : mx.y - h;
    if (e) {
        const SDL_FRect dst{x, y, w, h};
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
        lastTriangles_ += 2;
    }
    if (caret) {
        // After the end of the text, on its last line (a wrapped text's texture is as wide as the rectangle, its
        // lines aligned inside it), as tall as one line.
        float lineH = h, lineW = 0;
        const size_t lastBreak = text.rfind('\n');
        const std::string lastLine = lastBreak == std::string::npos ? text : text.substr(lastBreak + 1);
        if (TTF_Font* f = Font(pixelSize, bold, text.empty() ? " " : text)) {
            // Limited to the texture's height, so the caret never rises above the text.
            lineH = e ? std::min(h, static_cast<float>(TTF_FontHeight(f))) : static_cast<float>(TTF_FontHeight(f));
            int tw = 0, th = 0;
            if (!lastLine.empty()) TTF_SizeUTF8(f, lastLine.c_str(), &tw, &th);
            // The last line is measured unwrapped and can come out wider than the texture; the
            // limit keeps the caret at the text's right edge.
            lineW = std::min(static_cast<float>(tw), w);
        }
        const float lineX = hAlign == 0 ? x : hAlign == 1 ? x + (w - lineW) * 0.5f : x + w - lineW;
        // Stands on the bottom edge of the text block, where the last line is.
        const SDL_FRect bar{lineX + lineW + gap, y + h - lineH, caretW, lineH};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &bar);
        lastTriangles_ += 2;
    }
}

// Copies the whole output, bars included, as 32-bit values with red in the highest byte, rows from
// the top. It must run between Draw and Present. All three pointers must be valid; on failure the
// width and height are left as they were.
bool WindowRenderer::ReadPixels(std::vector<uint32_t>* pixels, int* width, int* height) const {
    if (!renderer_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    pixels->assign(static_cast<size_t>(w) * h, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels->data(), w * 4) != 0) return false;
    *width = w;
    *height = h;
    return true;
}

// Reads the current frame and writes it as PNG when the path ends in ".png", in capitals or not,
// and as BMP otherwise. A failure to read, wrap or write is reported in *error, if one is given.
bool WindowRenderer::SaveScreenshot(const std::string& path, std::string* error) const {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(&pixels, &w, &h)) {
        if (error) *error = std::string("reading the frame: ") + SDL_GetError();
        return false;
    }
    // The surface borrows the vector's memory, so `pixels` has to outlive it; freeing the surface
    // does not free the pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // The length is checked first, so that a path shorter than four characters is not read from
    // before its start.
    const bool png = path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".png") == 0;
    const int rc = png ? IMG_SavePNG(s, path.c_str()) : SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = "writing " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
