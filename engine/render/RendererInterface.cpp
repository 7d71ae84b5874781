// The interface pass: the frame's 2D draw list at full resolution, textures uploaded on first use.
#include "engine/render/Renderer.h"

#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rs {

namespace {
// Negative dimensions count as zero, so the product cannot wrap into a huge unsigned size. A 64 by
// 32 image with 4 bytes per texel gives 8192.
std::size_t TexelBytes(const Image2D& img) {
    return static_cast<std::size_t>(std::max(img.width, 0)) * static_cast<std::size_t>(std::max(img.height, 0)) * img.bytesPerTexel();
}
bool Painted(const Image2D& img) { return img.rgba.empty() && img.pixels; }  // texels painted for the upload, not held
// Rejects an image with no area, or one whose held bytes do not match its dimensions. A painted
// image passes on its dimensions alone, because its byte count is unknown until pixels() has run;
// Texels checks it then.
bool Malformed(const Image2D& img) {
    const std::size_t size = TexelBytes(img);
    return size == 0 || (!Painted(img) && img.rgba.size() != size);
}
}  // namespace

// The result points either into the image itself or into the caller's painted buffer, so both must
// outlive its use. Null means there is nothing fit to upload, including a painter that returned
// the wrong number of bytes.
const std::vector<std::uint8_t>* Renderer::Texels(const Image2D& img, std::vector<std::uint8_t>& painted) {
    if (Malformed(img)) return nullptr;
    if (!Painted(img)) return &img.rgba;
    return (painted = img.pixels()).size() == TexelBytes(img) ? &painted : nullptr;
}

// Looks the image up by address and uploads it on a miss or a change. The upload binds the texture
// on whichever unit is active, so callers bind what they need again before drawing.
GLuint Renderer::Texture(const std::shared_ptr<const Image2D>& img) {
    // A malformed image draws as its flat colour rather than reading past the pixels.
    if (!img || Malformed(*img)) return white_;
    auto found = textures_.find(img.get());
    // An address can be reused once its image is freed, so a hit also needs the remembered source
    // to be this very image. The version check catches an image edited in place.
    if (found != textures_.end() && found->second.tex && found->second.source.lock() == img &&
        found->second.version == img->version) {
        found->second.lastUsed = frame_;
        return found->second.tex;
    }
    std::vector<std::uint8_t> painted;
    const std::vector<std::uint8_t>* texels = Texels(*img, painted);
    if (!texels) return white_;
    // The entry is made after the texels are known to be good, so a failed paint adds no empty
    // entry to the cache. A stale entry keeps its texture name and gets new contents.
    GpuTexture& t = textures_[img.get()];
    t.lastUsed = frame_;
    if (!t.tex) glGenTextures(1, &t.tex);
    Fill(t.tex, *img, *texels);
    t.source = img;
    t.version = img->version;
    return t.tex;
}

void Renderer::Fill(GLuint tex, const Image2D& img, const std::vector<std::uint8_t>& texels) {
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are packed without padding. With GL's default alignment of 4, a one-byte-per-texel
    // image 5 wide would be read in steps of 8 bytes, skewing the rows and running past the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!img.alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    } else {
#ifdef __EMSCRIPTEN__
        // WebGL 2 has no texture swizzle: widen to white texels with the coverage as alpha.
        std::vector<std::uint8_t> wide(texels.size() * 4u, 255);
        // Texel i owns bytes 4i to 4i+3, so the coverage of texel 2 lands in byte 11 and bytes 8
        // to 10 stay 255.
        for (std::size_t i = 0; i < texels.size(); ++i) wide[i * 4u + 3u] = texels[i];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
#else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width, img.height, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
        // Sampling returns white with the stored red value as alpha, the same result as the
        // widened WebGL texture, so one UI shader serves both.
        const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, white[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, white[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, white[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, white[3]);
#endif
    }
    GLint filter = img.linearFilter ? GL_LINEAR : GL_NEAREST;
    // Just level 0 is uploaded, so the filter must not ask for mipmaps. GL's default minifying
    // filter does, and would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Turns the list into one vertex array plus batches, then draws them in list order. Order is what
// decides which element lies on top, as there is no depth test here.
void Renderer::DrawUI(const DrawList2D& list) {
    if (list.cmds.empty()) return;
    struct UiBatch { GLuint tex; glm::ivec4 scissor; int first, count; };
    std::vector<pass::UiVertex> verts;
    std::vector<UiBatch> batches;
    const glm::ivec4 full(0, 0, width_, height_);
    // Merges a shape into the last batch when texture and scissor match, and looks no further
    // back, since that would change the order. Quads with textures A, A, B, A under one clip give
    // three batches of 12, 6 and 6 vertices.
    auto add = [&](GLuint tex, glm::ivec4 sc, std::initializer_list<pass::UiVertex> v) {
        if (batches.empty() || batches.back().tex != tex || batches.back().scissor != sc)
            batches.push_back({tex, sc, static_cast<int>(verts.size()), 0});
        verts.insert(verts.end(), v);
        batches.back().count += static_cast<int>(v.size());
    };
    for (const auto& cmd : list.cmds) {
        if (cmd.isTri) {
            const Tri2D& t = cmd.tri;
            glm::u8vec4 c = pass::ToBytes(t.color);
            // Triangles take the whole screen as their scissor, so they can share a batch with
            // quads whose clip covers the screen.
            add(Texture(t.texture), full, {{t.pos[0], t.uv[0], c}, {t.pos[1], t.uv[1], c}, {t.pos[2], t.uv[2], c}});
            continue;
        }
        const Quad2D& qd = cmd.quad;
        if (qd.max.x <= qd.min.x || qd.max.y <= qd.min.y) continue;
        // Clip in screen pixels (y down) to a GL scissor box (y up), clamped to the screen.
        int x0 = static_cast<int>(std::floor(std::clamp(qd.clip.x, 0.f, static_cast<float>(width_))));
        int y0 = static_cast<int>(std::floor(std::clamp(qd.clip.y, 0.f, static_cast<float>(height_))));
        // Near edges round down and far edges round up, so a partly covered pixel stays inside: a
        // clip from 10.4 to 20.2 becomes 10 to 21.
        int x1 = static_cast<int>(std::ceil(std::clamp(qd.clip.z, 0.f, static_cast<float>(width_))));
        int y1 = static_cast<int>(std::ceil(std::clamp(qd.clip.w, 0.f, static_cast<float>(height_))));
        // A clip wholly off screen collapses to zero size after clamping. It is dropped here,
        // which also keeps negative sizes away from glScissor.
        if (x1 <= x0 || y1 <= y0) continue;
        // On a screen 600 high, a clip from y 100 to 150 becomes a box starting at 450 with height
        // 50.
        glm::ivec4 sc(x0, height_ - y1, x1 - x0, y1 - y0);
        glm::u8vec4 c = pass::ToBytes(qd.color);
        pass::UiVertex a{qd.min, qd.uvMin, c}, b{{qd.max.x, qd.min.y}, {qd.uvMax.x, qd.uvMin.y}, c};
        pass::UiVertex d{qd.max, qd.uvMax, c}, e{{qd.min.x, qd.max.y}, {qd.uvMin.x, qd.uvMax.y}, c};
        // Corners run a top left, b top right, d bottom right, e bottom left, split along the a-d
        // diagonal. The scissor does the clipping, so positions and texture coordinates stay
        // whole.
        add(Texture(qd.texture), sc, {a, b, d, a, d, e});
    }
    if (batches.empty()) return;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(pass::UiVertex)), verts.data(), GL_STREAM_DRAW);
    ui_.Use();
    glUniform2f(ui_["u_screen"], static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(ui_["u_tex"], 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it builds up as coverage: 0.5 drawn over 0.5 leaves 0.75,
    // where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    for (const UiBatch& b : batches) {
        glBindTexture(GL_TEXTURE_2D, b.tex);
        glScissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w);
        DrawTriangles(b.first, b.count);
    }
    // A scissor left on would also cut down later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Texel for pixel: nearest sampling at pixel centres, no blending, so the copy is exact.
void Renderer::CopyToFrame(GLuint texture) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const glm::u8vec4 white(255);
    // Positions run y down while texture rows run y up, so the screen's top edge takes v = 1 and
    // its bottom edge v = 0.
    const pass::UiVertex quad[6] = {{{0, 0}, {0, 1}, white}, {{w, 0}, {1, 1}, white}, {{w, h}, {1, 0}, white},
                                    {{0, 0}, {0, 1}, white}, {{w, h}, {1, 0}, white}, {{0, h}, {0, 0}, white}};
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Replaces the contents of the buffer DrawUI also uses; each of the two uploads its own
    // vertices before drawing.
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    ui_.Use();
    glUniform2f(ui_["u_screen"], w, h);
    glUniform1i(ui_["u_tex"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Drawn directly rather than through DrawTriangles, so the copy is left out of the frame
    // statistics.
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace rs
