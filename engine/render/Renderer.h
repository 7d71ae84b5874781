#pragma once
// The GLES 3 renderer. Needs a current GL context for its whole life. Each frame draws a
// RenderQueue into its own target framebuffer (so a screenshot can be read at any time), or, for
// a window, straight into the window's back buffer (no second full-screen buffer, no copy), in this
// order: opaque meshes (frustum-culled, each at the level of detail its size on screen calls for,
// instanced by mesh+material, nearest groups first), planar shadows, transparent meshes back to
// front, lines, particles, then the interface's DrawList2D at full resolution.
#include "engine/render/GL.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // `direct`: draw the frame into the window's default framebuffer (which needs no depth: the
    // scene has a target of its own); the frame can then be read only until it is shown.
    bool Init(int width, int height, std::string& error, bool direct = false);
    void Resize(int width, int height);
    void SetQuality(int level);
    int quality() const { return quality_; }
    QualitySettings qualitySettings() const { return QualityLevel(quality_); }

    void Draw(const RenderQueue& queue);
    // Draws one throwaway frame, a few pixels wide, through the passes a first frame takes (a
    // lit mesh and its shadow, the interface with flat, colour and coverage images, the window
    // copy), makes the scene's target for `quality` (read at the end: the quality the first frame
    // is expected at, which may be set meanwhile) and waits for it all. A software driver builds
    // its code for each program and state on first use; done ahead, a real first frame finds it
    // ready. Every frame covers the whole picture, so nothing of this one shows.
    // `ahead`, when given, is called once that frame is drawn: what it hands back (made on another
    // context meanwhile) is taken in place of making it here.
    class Ahead;
    void WarmUp(const std::atomic<int>* quality = nullptr, const std::function<Ahead*()>& ahead = {});

    // The first frame's scene target at `quality` and the textures of `images`, made on another
    // context that shares this renderer's objects (on a thread of its own, while this context draws
    // ahead), then taken on this one. Framebuffers are not shared: only their storage is made there.
    class Ahead {
    public:
        Ahead() = default;
        Ahead(const Ahead&) = delete;
        Ahead& operator=(const Ahead&) = delete;
        bool made() const { return made_; }

    private:
        friend class Renderer;
        struct Scene {
            GLuint color = 0, depth = 0;
            int w = 0, h = 0;
            bool sampled = false;
        };
        struct Texture {
            std::shared_ptr<const Image2D> image;
            GLuint tex = 0;
            std::uint32_t version = 0;  // of the texels uploaded
        };
        Scene scene_;
        std::vector<Texture> textures_;
        bool made_ = false;
    };
    // What `MakeAhead` needs, read here (the renderer must not be touched from the other thread).
    struct AheadPlan {
        struct Scene {
            int w = 0, h = 0;
            bool own = false, sampled = false;
        };
        std::array<Scene, 3> scenes;  // by quality
        std::vector<std::shared_ptr<const Image2D>> images;
    };
    AheadPlan PlanAhead(std::vector<std::shared_ptr<const Image2D>> images) const;
    // On the other context's thread: the images first, then the window's picture is written once
    // (where that context has it), then the scene target for what `quality` gives (it may wait
    // for the quality to be known). Waits for the driver to be done with it all.
    static void MakeAhead(const AheadPlan& plan, Ahead& into, const std::function<int()>& quality);
    // On this renderer's context: the scene storage becomes its target if the first frame still
    // wants that size (true), the textures its own; whatever it cannot use is deleted.
    bool TakeAhead(Ahead& ahead);
    // Copies the last frame into `rgba` (top row first). Alpha is forced opaque.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;
    // Window mode: copies the last frame to the default framebuffer of size w×h (nothing to do
    // when drawing there directly).
    void BlitToScreen(int w, int h) const;
    bool direct() const { return direct_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const FrameStats& stats() const { return stats_; }
    FrameStats& stats() { return stats_; }

    float shadowPlaneY = 0.f;             // the ground the planar shadows fall on
    float shadowDistance = 45.f;          // casters farther than this from the camera cast none
    glm::vec4 shadowColor{0.1f, 0.12f, 0.25f, 0.28f};

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0;
        bool sampled = false;  // colour is a texture (to be drawn from), else a renderbuffer
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        std::uint32_t version = 0;
        GLuint vbo = 0, ibo = 0, vao = 0;
        int count = 0;        // indices
        GLenum indexType = GL_UNSIGNED_SHORT;
        bool gradient = false;  // some face blends colours between its corners
        bool closed = false;    // a watertight surface, faces wound outwards
        int lastUsed = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Image2D> source;
        std::uint32_t version = 0;
        GLuint tex = 0;
        int lastUsed = 0;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct Batch {
        GpuMesh* mesh;
        const Mesh* source;
        const Material* material;
        int first, count;
        bool shadow;
        float nearest;        // squared distance of the nearest instance
        std::uint32_t order;  // queue index of that instance: breaks ties without using addresses
    };
    struct Visible {
        std::uint32_t item;    // into RenderQueue::meshes
        const MeshPtr* mesh;   // the level of detail drawn
        float dist2;           // squared camera distance
        float screenSize;      // extent over the frame's height
    };
    static constexpr float kShadowLodBias = 2.f;

    void MakeTarget(Target& t, int w, int h, bool sampled = false);
    // The colour (texture or renderbuffer) and depth-stencil storage of a target, on any context.
    static void MakeStorage(GLuint& color, GLuint& depth, int w, int h, bool sampled);
    void AttachTarget(Target& t);
    // The scene's own target for `quality`: its size, and false when the scene is drawn straight
    // into the frame's target.
    bool SceneShape(int quality, int& sw, int& sh, bool& scaled) const;
    // Makes (or drops) the scene's own target for the quality and gives its size; false when the
    // scene is drawn straight into the frame's target.
    bool PrepareScene(int& sw, int& sh, bool& scaled);
    // The texels to upload for `img` (its own or painted into `painted`); null when malformed.
    static const std::vector<std::uint8_t>* Texels(const Image2D& img, std::vector<std::uint8_t>& painted);
    static void Fill(GLuint tex, const Image2D& img, const std::vector<std::uint8_t>& texels);
    void FreeTarget(Target& t);
    GpuMesh* Upload(const MeshPtr& mesh);
    GLuint Texture(const std::shared_ptr<const Image2D>& img);
    // One instanced draw of a batch's mesh, counted in the frame's stats.
    void DrawBatch(const Batch& b);
    // One draw of `count` vertices (whole triangles) of the bound array, counted in the stats.
    void DrawTriangles(GLint first, GLsizei count);
    // Makes the program for `s` current (scene uniforms set once per frame) and loads the material.
    Shader& UseMesh(Shading s, bool gradient, const RenderQueue& q, const glm::mat4& viewProj);
    void SetMaterial(Shader& program, const Material& m);
    void DrawMeshes(const RenderQueue& q, const glm::mat4& viewProj);
    void DrawShadows(const RenderQueue& q, const glm::mat4& viewProj, const std::vector<Batch>& batches);
    void DrawLines(const RenderQueue& q, const glm::mat4& viewProj);
    void DrawParticles(const RenderQueue& q, const glm::mat4& viewProj, const glm::mat4& view);
    void DrawUI(const DrawList2D& list);
    void CopyToFrame(GLuint texture);  // a colour texture of the frame's size, onto the frame
    void Evict();

    int width_ = 0, height_ = 0, quality_ = 2, frame_ = 0;
    bool direct_ = false;
    Target target_, scene_;
    std::array<Shader, 8> meshPrograms_;  // by Shading, then again for colour gradients
    std::array<int, 8> meshProgramFrame_{};
    Shader shadow_, particle_, ui_;
    GLuint instanceVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
    GLuint particleVao_ = 0, cornerVbo_ = 0, particleVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, white_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Image2D*, GpuTexture> textures_;
    std::vector<Instance> instances_;
    std::vector<Visible> visible_, shadowCasters_;
    std::unordered_map<const Mesh*, std::uint32_t> shadowRank_;  // a mesh's first caster, this frame
    FrameStats stats_;
    glm::vec4 fogRay_{0.f};
};

}  // namespace rs
