/*
 * Turns a RenderQueue into a finished picture on one GL context and owns the GL objects that
 * takes. Draw asks PrepareScene where the 3D passes go, runs them there, brings the result onto
 * the frame's target if it was drawn elsewhere, and puts the interface on top at full resolution.
 * Init must succeed before a frame is drawn; the size kept by Resize and the level kept by
 * SetQuality together decide, through SceneShape, the shape of the scene's target. The first frame
 * can be prepared early: PlanAhead copies what is needed, MakeAhead builds it on a sharing
 * context, and WarmUp adopts it through TakeAhead.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderPass.h"
#include "engine/render/Primitives.h"

#include "engine/core/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <unordered_map>

namespace rs {

// Needs the context current. GL ignores the name 0 in these deletes, so objects that an early
// return from Init never made do no harm here.
Renderer::~Renderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
    GLuint bufs[] = {instanceVbo_, lineVbo_, cornerVbo_, particleVbo_, uiVbo_};
    glDeleteBuffers(5, bufs);
    GLuint vaos[] = {lineVao_, particleVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    if (white_) glDeleteTextures(1, &white_);
    FreeTarget(target_);
    FreeTarget(scene_);
}

// On failure, what was already made stays in the members for the destructor to delete. `direct_`
// is set first because Resize, at the end, branches on it.
bool Renderer::Init(int width, int height, std::string& error, bool direct) {
    direct_ = direct;
    // The index is the shading plus 4 for gradients: m = 6 builds MODE 2 with GRADIENT 1. Code
    // that picks a program must use the same formula.
    for (int m = 0; m < 8; ++m) {
        const bool gradient = m >= 4;
        std::string name = std::string("mesh ") + ShadingName(static_cast<Shading>(m % 4)) + (gradient ? " gradient" : "");
        std::string defines = "#define MODE " + std::to_string(m % 4) + "\n#define GRADIENT " + (gradient ? "1" : "0") + "\n";
        if (!meshPrograms_[static_cast<std::size_t>(m)].Build(name.c_str(), Shaders::kMeshVS, Shaders::kMeshFS, error, defines))
            return false;
    }
    if (!shadow_.Build("shadow", Shaders::kShadowVS, Shaders::kShadowFS, error) ||
        !particle_.Build("particle", Shaders::kParticleVS, Shaders::kParticleFS, error) ||
        !ui_.Build("ui", Shaders::kUiVS, Shaders::kUiFS, error))
        return false;

    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    // An attribute pointer remembers the buffer bound when it is set, so each buffer is bound
    // before its pointers.
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));

    // A unit square around the origin, its corners in triangle-strip order.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &cornerVbo_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // A divisor of 1 advances these two attributes once per instance, while the corner in
    // attribute 0 advances per vertex. Their pointers are not set here, so they have to be set
    // before particles are drawn.
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(pass::UiVertex), reinterpret_cast<void*>(offsetof(pass::UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(pass::UiVertex), reinterpret_cast<void*>(offsetof(pass::UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(pass::UiVertex), reinterpret_cast<void*>(offsetof(pass::UiVertex, color)));
    // Unbound so that later attribute calls cannot alter the interface's vertex array.
    glBindVertexArray(0);

    // Sampling this gives 1 in every channel, so multiplying by it leaves a colour as it is. The
    // filter has to be set: the default minifying filter expects mipmaps, and without them the
    // texture would be incomplete.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Resize leaves the frame's framebuffer bound (the window's when direct), and that is the one
    // checked next.
    Resize(width, height);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "render target framebuffer is incomplete";
        return false;
    }
    return true;
}

// Returns at once when size and kind already match, so PrepareScene can call it every frame. Any
// difference replaces the whole target and loses its contents.
void Renderer::MakeTarget(Target& t, int w, int h, bool sampled) {
    if (t.fbo && t.w == w && t.h == h && t.sampled == sampled) return;
    FreeTarget(t);
    t.w = w;
    t.h = h;
    t.sampled = sampled;
    MakeStorage(t.color, t.depth, w, h, sampled);
    AttachTarget(t);
}

// Touches nothing but the names passed in, which lets MakeAhead run it on another context. It
// overwrites those names, so the caller must have freed what they held.
void Renderer::MakeStorage(GLuint& color, GLuint& depth, int w, int h, bool sampled) {
    if (sampled) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // A target is sampled only when the scene has the frame's full size, so each pixel reads
        // exactly one texel and nearest filtering loses nothing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
}

// Framebuffer objects are not shared between contexts, so this runs on the context that will draw,
// even for storage made elsewhere. It leaves the new framebuffer bound.
void Renderer::AttachTarget(Target& t) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (t.sampled) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    else glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

// `sampled` tells whether the colour name is a texture or a renderbuffer, so it must still hold
// the value the storage was made with; MakeTarget changes it only after this call.
void Renderer::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color && t.sampled) glDeleteTextures(1, &t.color);
    else if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // With all names back to 0, freeing the target again does nothing.
    t = {};
}

// The minimum of 1 keeps the aspect ratio's division and the storage sizes valid for a minimised
// window. The scene's own target is not touched here; the next PrepareScene sees the new size and
// remakes it.
void Renderer::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // `target_.fbo` stays 0 here, so wherever the frame's target is bound later, the window itself
    // is meant.
    if (direct_) {
        target_.w = width_;
        target_.h = height_;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        MakeTarget(target_, width_, height_);
    }
}

// Only records the level; the scene's target follows at the next PrepareScene.
void Renderer::SetQuality(int level) { quality_ = std::clamp(level, 0, 2); }

void Renderer::Draw(const RenderQueue& q) {
    auto t0 = std::chrono::steady_clock::now();
    ++frame_;
    // Draw does not measure frameMs, so it is carried over the reset of the other counters.
    float frameMs = stats_.frameMs;
    stats_ = {};
    stats_.frameMs = frameMs;

    int sw = 0, sh = 0;
    bool scaled = false;
    const bool own = PrepareScene(sw, sh, scaled);
    Target& st = own ? scene_ : target_;

    glBindFramebuffer(GL_FRAMEBUFFER, st.fbo);
    glViewport(0, 0, st.w, st.h);
    // Scissor and write masks also limit glClear, so whatever the previous frame left set would
    // leave parts of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4& bg = q.camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClearDepthf(1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Taken from the frame and not from the scene's target, whose rounded size can have a slightly
    // different ratio.
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    glm::mat4 view = q.camera.View();
    glm::mat4 viewProj = q.camera.Projection(aspect) * view;
    // Window position to the view ray's slope (x/depth, y/depth), for the fog's eye distance.
    const float ty = std::tan(glm::radians(std::clamp(q.camera.fieldOfView, 1.f, 179.f)) * 0.5f);
    const float tx = ty * std::max(aspect, 1e-3f);
    // Scale in xy, offset in zw, in pixels of the scene's target. With a 90 degree field of view
    // and a square target 100 pixels wide, tx is 1, the scale 0.02 and the offset -1, so x = 75
    // gives a slope of 0.5 and the centre gives 0.
    fogRay_ = {2.f * tx / static_cast<float>(st.w), 2.f * ty / static_cast<float>(st.h), -tx, -ty};

    DrawMeshes(q, viewProj);
    DrawLines(q, viewProj);
    DrawParticles(q, viewProj, view);

    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.fbo);
        // Only colour is copied; GL does not allow linear filtering when depth or stencil is
        // blitted.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // The blit left different framebuffers bound for reading and drawing; this binds the frame's
    // target for both.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glViewport(0, 0, width_, height_);
    // Reached only when drawing direct at full size, exactly the case in which PrepareScene makes
    // the scene's colour a texture that can be sampled.
    if (own && !scaled) CopyToFrame(scene_.color);
    DrawUI(q.ui);
    glBindVertexArray(0);
    Evict();
    // Time spent on the CPU issuing the frame; the GPU may still be working on it.
    stats_.drawMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool Renderer::SceneShape(int quality, int& sw, int& sh, bool& scaled) const {
    QualitySettings qs = QualityLevel(quality);
    sw = std::max(1, static_cast<int>(static_cast<float>(width_) * qs.resolutionScale + 0.5f));
    sh = std::max(1, static_cast<int>(static_cast<float>(height_) * qs.resolutionScale + 0.5f));
    scaled = sw != width_ || sh != height_;
    // A window's frame has no depth buffer (10 MB at 1080×2400 that the scaled qualities never
    // touch): its scene always has a target of its own, stretched onto it or, at full size,
    // copied with a quad (a first blit would cost a shader compile on a software driver).
    return scaled || direct_;
}

// Every frame passes through here, so a new size or quality takes effect without further calls.
// When the scene needs no target of its own, the old one is freed rather than kept.
bool Renderer::PrepareScene(int& sw, int& sh, bool& scaled) {
    const bool own = SceneShape(quality_, sw, sh, scaled);
    if (own) MakeTarget(scene_, sw, sh, direct_ && !scaled);
    else if (scene_.fbo) FreeTarget(scene_);
    return own;
}

// All three levels are planned because the quality may still change while the other thread works.
// The sizes are those of this moment; after a later resize, TakeAhead finds a mismatch and
// discards the storage.
Renderer::AheadPlan Renderer::PlanAhead(std::vector<std::shared_ptr<const Image2D>> images) const {
    AheadPlan plan;
    for (int q = 0; q < 3; ++q) {
        AheadPlan::Scene& s = plan.scenes[static_cast<std::size_t>(q)];
        bool scaled = false;
        s.own = SceneShape(q, s.w, s.h, scaled);
        s.sampled = direct_ && !scaled;
    }
    plan.images = std::move(images);
    return plan;
}

// `quality` may block, so the work that does not depend on it comes first. `made_` is a plain
// bool, so the threads must be synchronised by other means before it or the rest of `into` is
// read.
void Renderer::MakeAhead(const AheadPlan& plan, Ahead& into, const std::function<int()>& quality) {
    for (const auto& img : plan.images) {
        // The texels may point into this buffer, so it has to live until Fill has run.
        std::vector<std::uint8_t> painted;
        const std::uint32_t version = img ? img->version : 0;
        const std::vector<std::uint8_t>* texels = img ? Texels(*img, painted) : nullptr;
        // A null or malformed image is skipped and gets no entry in `into`.
        if (!texels) continue;
        GLuint tex = 0;
        glGenTextures(1, &tex);
        Fill(tex, *img, *texels);
        into.textures_.push_back({img, tex, version});
    }
    // The window's picture, where this context has it: a software driver brings its memory in
    // page by page as it is first drawn, which the first frame would wait for. Every frame covers
    // the whole of it, so what is written here never shows.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A context without a window surface reports its default framebuffer as undefined, and the
    // clear is skipped.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();  // under way while the quality is waited for
    }
    // Tens of megabytes at a phone's full size: made only for the quality the frame will have.
    const AheadPlan::Scene& scene = plan.scenes[static_cast<std::size_t>(std::clamp(quality ? quality() : 2, 0, 2))];
    // Without a target of its own there is nothing to make, and the colour name stays 0, which
    // TakeAhead reads as no storage.
    if (scene.own) {
        into.scene_ = {0, 0, scene.w, scene.h, scene.sampled};
        MakeStorage(into.scene_.color, into.scene_.depth, scene.w, scene.h, scene.sampled);
    }
    // Objects made on one context are only safe to use on another once the driver is done.
    glFinish();
    into.made_ = true;
}

// Call it once MakeAhead has finished. The result speaks only of the scene storage; the textures
// are taken either way.
bool Renderer::TakeAhead(Ahead& a) {
    Ahead::Scene& made = a.scene_;
    bool taken = false;
    if (made.color) {
        int sw = 0, sh = 0;
        bool scaled = false;
        const bool own = SceneShape(quality_, sw, sh, scaled);
        // Compares the shape, not the level, so storage planned for another level is still
        // accepted if size and kind agree.
        if (own && made.w == sw && made.h == sh && made.sampled == (direct_ && !scaled)) {
            // The old names must be deleted before they are overwritten, or their storage would
            // leak.
            FreeTarget(scene_);
            scene_.color = made.color;
            scene_.depth = made.depth;
            scene_.w = made.w;
            scene_.h = made.h;
            scene_.sampled = made.sampled;
            AttachTarget(scene_);
            taken = true;
        } else {  // the quality changed meanwhile: the first frame makes its own
            if (made.sampled) glDeleteTextures(1, &made.color);
            else glDeleteRenderbuffers(1, &made.color);
            glDeleteRenderbuffers(1, &made.depth);
        }
        // Cleared so that a second call cannot adopt or delete the same storage again.
        made = {};
    }
    for (const Ahead::Texture& up : a.textures_) {
        GpuTexture& t = textures_[up.image.get()];
        // The image may already have a texture, from an earlier upload or because it was listed
        // twice; the later one replaces it.
        if (t.tex) glDeleteTextures(1, &t.tex);
        t.tex = up.tex;
        t.version = up.version;
        t.source = up.image;
        // Counts as used now, so Evict does not take the texture for a long unused one.
        t.lastUsed = frame_;
    }
    // This drops the shared ownership, and the cache holds only a weak reference: unless something
    // else keeps an image alive, the next Evict deletes its texture.
    a.textures_.clear();
    return taken;
}

// Runs on the renderer's own context after Init. A null `quality` keeps the current level, and an
// empty `ahead`, or one that returns null, means the scene's target is made here.
void Renderer::WarmUp(const std::atomic<int>* quality, const std::function<Ahead*()>& ahead) {
    RenderQueue q;
    q.camera.position = {0.f, 4.f, -6.f};
    q.camera.rotation = glm::quat(glm::radians(glm::vec3(30.f, 0.f, 0.f)));
    q.light.direction = glm::normalize(glm::vec3(0.3f, -1.f, 0.2f));
    // Its own meshes and images, not the shared libraries': those belong to the engine's thread.
    auto ground = std::make_shared<const Mesh>(Primitives::Plane());
    auto box = std::make_shared<const Mesh>(Primitives::Box());
    // The queue holds a pointer to this material, so it must outlive the Draw below.
    const Material lit(Shading::Lit);
    q.meshes.push_back({ground, &lit, glm::scale(glm::mat4(1.f), glm::vec3(20.f, 1.f, 20.f)), glm::vec4(1.f), false});
    q.meshes.push_back({box, &lit, glm::translate(glm::mat4(1.f), glm::vec3(0.f, 0.5f, 0.f)), glm::vec4(1.f), true});
    auto image = [](bool alphaOnly) {
        auto img = std::make_shared<Image2D>();
        img->width = img->height = 4;
        img->alphaOnly = alphaOnly;
        img->rgba.assign(16u * img->bytesPerTexel(), 255);
        return std::shared_ptr<const Image2D>(std::move(img));
    };
    // The null texture, the colour image and the coverage image each get a quad, so all three
    // kinds of interface drawing are run.
    for (auto texture : {std::shared_ptr<const Image2D>(), image(false), image(true)}) {
        Quad2D quad;
        quad.max = {8.f, 8.f};
        quad.texture = std::move(texture);
        q.ui.Add(quad);
    }
    // Draw overwrites the counters; they are put back at the end so the throwaway frame does not
    // show in them.
    const FrameStats kept = stats_;
    // A few pixels of each pass build its code as well as a whole frame would.
    const int width = width_, height = height_;
    // Set directly rather than through Resize, so the frame's target keeps its full size and only
    // a corner is drawn. A scene target made during this Draw is tiny, 4×4 at a scale of 0.5, so
    // the real size must be back before PrepareScene runs below.
    width_ = height_ = 8;
    Draw(q);
    width_ = width;
    height_ = height;
    // The first frame's scene target, at the size for the quality asked for meanwhile.
    if (quality) quality_ = std::clamp(quality->load(), 0, 2);
    // Comes after the quality is stored, because TakeAhead compares the storage with the shape for
    // the current level.
    if (Ahead* made = ahead ? ahead() : nullptr) TakeAhead(*made);
    int sw = 0, sh = 0;
    bool scaled = false;
    // If the storage was taken, its shape matches and nothing is made; otherwise the target is
    // built now.
    PrepareScene(sw, sh, scaled);
    glFinish();
    stats_ = kept;
}

// Called at the end of Draw, when the frame's draws have been issued. The maps are keyed by plain
// addresses, which a new object may reuse, so the weak reference decides whether an entry still
// has its owner. A mesh stays for as long as its source lives, however long it goes undrawn.
void Renderer::Evict() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Interface images come and go with text; drop ones gone or unused for a few seconds.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An image last used in frame 100 survives frame 400 and is dropped in frame 401; one
        // whose source is gone goes at once.
        if (it->second.source.expired() || frame_ - it->second.lastUsed > 300) {
            glDeleteTextures(1, &it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Waits for the GPU to finish the frame, so it is costly in the middle of play. It leaves the
// frame's target bound for reading.
void Renderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::size_t row = static_cast<std::size_t>(width_) * 4u;
    std::vector<std::uint8_t> tmp(row);
    // GL returns the bottom row first, so rows are swapped in pairs from the outside in. With a
    // height of 5, rows 0 and 4 and rows 1 and 3 change places, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        auto* a = rgba.data() + static_cast<std::size_t>(y) * row;
        auto* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

// The picture is stretched if the window's size differs from the frame's. Afterwards the frame's
// target is bound again for both reading and drawing.
void Renderer::BlitToScreen(int w, int h) const {
    if (direct_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
}

}  // namespace rs
