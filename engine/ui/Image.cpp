/*
 * Turns an image component into textured quads or triangles in its node's local space. Populate
 * resolves the sprite, optionally shrinks the rectangle to the sprite's proportions, and then
 * takes one of four routes: nine slices, one full quad, a cut quad, or a radial fan. Local y runs
 * up while texture v runs down, so each route flips v.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rs {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field(RS_FIELD(sprite))
        .Enum("imageType", &Image::type, {"Simple", "Sliced", "Filled"})
        .Enum(RS_FIELD(fillMethod), {"Horizontal", "Vertical", "Radial360"})
        .Field(RS_FIELD(fillAmount))
        .Field(RS_FIELD(fillOrigin))
        .Field(RS_FIELD(fillClockwise))
        .Field(RS_FIELD(pixelsPerUnit))
        .Field(RS_FIELD(preserveAspect));
}

namespace {

glm::vec2 Lerp2(glm::vec2 a, glm::vec2 b, glm::vec2 t) { return a + (b - a) * t; }

// Point on the rectangle's outline in direction `angle` (radians, 0 = +x, counter-clockwise) from its centre.
glm::vec2 OnOutline(const Rect& r, float angle) {
    glm::vec2 c = r.center(), h = r.size() * 0.5f;
    glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Distances along the ray to the vertical and horizontal edges; the nearer one is the outline.
    // For a 200×100 rectangle at 45 degrees they are about 141 and 71, giving the point (50, 50)
    // from the centre. A ray parallel to an edge gets a huge distance instead of a division by
    // zero.
    float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f;
    float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}

}  // namespace

void Image::Populate(DrawContext& ctx) {
    glm::vec4 col = DrawColor(ctx);
    if (col.a <= 0) return;
    Rect r = ctx.node().local;
    const Sprite* sp = nullptr;
    std::shared_ptr<const Image2D> tex;
    if (!sprite.empty()) {
        sp = UiAtlas::Get().Find(sprite);
        if (!sp) {
            // Once per name: a typo in a scene shows a flat panel and a warning instead of nothing.
            static std::vector<std::string> warned;
            if (std::find(warned.begin(), warned.end(), sprite) == warned.end()) {
                warned.push_back(sprite);
                Log::Warn("Image on '{}': no sprite named '{}'", gameObject().name(), sprite);
            }
        } else {
            tex = UiAtlas::Get().image();
        }
    }
    // Without a sprite, tex stays null and the quad is drawn in the plain colour.
    glm::vec2 uv0 = sp ? sp->uvMin : glm::vec2(0), uv1 = sp ? sp->uvMax : glm::vec2(1);

    if (preserveAspect && sp && sp->size.x > 0 && sp->size.y > 0) {
        float aspect = float(sp->size.x) / float(sp->size.y);
        glm::vec2 s = r.size(), c = r.center();
        // A square sprite in a 200×100 rectangle is drawn 100×100, centred. The modes below, fills
        // included, work on this smaller rectangle.
        if (s.x / s.y > aspect) s.x = s.y * aspect;
        else s.y = s.x / aspect;
        r = {c - s * 0.5f, c + s * 0.5f};
    }

    // Without a sprite or a border, a sliced image falls through to the single quad.
    if (type == Type::Sliced && sp && sp->border != glm::vec4(0)) {
        // Border in canvas units, shrunk when the rectangle is smaller than both corners.
        glm::vec4 b = sp->border / std::max(pixelsPerUnit, 1e-3f);
        glm::vec2 s = r.size();
        // Borders of 20 and 20 in a width of 30 scale by 0.75 to 15 each, leaving a middle of zero
        // width. Without this the corners would overlap.
        float fx = (b.x + b.z) > s.x ? s.x / (b.x + b.z) : 1.f;
        float fy = (b.y + b.w) > s.y ? s.y / (b.y + b.w) : 1.f;
        float xs[4] = {r.min.x, r.min.x + b.x * fx, r.max.x - b.z * fx, r.max.x};
        float ys[4] = {r.min.y, r.min.y + b.y * fy, r.max.y - b.w * fy, r.max.y};
        // Texture coordinates use the border in sprite pixels, unscaled, so a shrunk corner still
        // shows its whole artwork.
        glm::vec2 texel = (uv1 - uv0) / glm::vec2(sp->size);
        // Atlas v grows downward: the top border sits at uv0.y.
        float us[4] = {uv0.x, uv0.x + sp->border.x * texel.x, uv1.x - sp->border.z * texel.x, uv1.x};
        float vs[4] = {uv1.y, uv1.y - sp->border.y * texel.y, uv0.y + sp->border.w * texel.y, uv0.y};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                ctx.Quad({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, col, tex);
        return;
    }

    if (type != Type::Filled || fillAmount >= 1) {
        ctx.Quad(r, uv0, uv1, col, tex);
        return;
    }
    float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    // Local uv for a point of the rectangle: u right, v down the texture.
    auto uvAt = [&](glm::vec2 p) {
        // The lower limit avoids dividing by zero on an empty rectangle.
        glm::vec2 t = (p - r.min) / glm::max(r.size(), glm::vec2(1e-6f));
        return Lerp2(glm::vec2(uv0.x, uv1.y), glm::vec2(uv1.x, uv0.y), t);
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // A fill of 0.25 on a width of 200 leaves 50 units. The texture is cut to match instead of
        // being squeezed.
        float len = r.size()[axis] * f;
        if (fillOrigin == 0) part.max[axis] = r.min[axis] + len;
        else part.min[axis] = r.max[axis] - len;
        glm::vec2 a = uvAt(part.min), b = uvAt(part.max);
        // part.min is the lower edge and so has the larger v; the two v values are swapped to give
        // the quad its top first.
        ctx.Quad(part, {a.x, b.y}, {b.x, a.y}, col, tex);
        return;
    }
    // Radial: a fan from the centre to the outline, through every corner the sweep passes.
    constexpr float kPi = std::numbers::pi_v<float>;
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // A negative sweep turns clockwise.
    float sweep = f * 2 * kPi * (fillClockwise ? -1.f : 1.f);
    glm::vec2 c = r.center();
    glm::vec2 h = r.size() * 0.5f;
    float cornerAngles[4] = {std::atan2(h.y, h.x), std::atan2(h.y, -h.x), std::atan2(-h.y, -h.x), std::atan2(-h.y, h.x)};
    // Cuts are angles relative to start. Half a square, clockwise from the top, sweeps to -π and
    // passes corners at -π/4 and -3π/4, which makes three triangles. Without the corner cuts,
    // triangles would slice straight across the corners.
    std::vector<float> cuts = {0.f};
    for (float ca : cornerAngles)
        for (int k = -2; k <= 2; ++k) {
            // Whole turns are added because corner angles and start may lie on different sides of
            // the ±π seam.
            float rel = ca + float(k) * 2 * kPi - start;
            if ((sweep > 0 && rel > 0 && rel < sweep) || (sweep < 0 && rel < 0 && rel > sweep)) cuts.push_back(rel);
        }
    cuts.push_back(sweep);
    // Ordered along the sweep, so that neighbouring cuts bound one triangle each.
    std::sort(cuts.begin(), cuts.end(), [&](float a, float b) { return sweep > 0 ? a < b : a > b; });
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        glm::vec2 p0 = OnOutline(r, start + cuts[i]), p1 = OnOutline(r, start + cuts[i + 1]);
        const glm::vec2 pos[3] = {c, p0, p1};
        const glm::vec2 uv[3] = {uvAt(c), uvAt(p0), uvAt(p1)};
        ctx.Triangle(pos, uv, col, tex);
    }
}


}  // namespace rs
