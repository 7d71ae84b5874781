#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <numbers>
#include <system_error>
#include <thread>

namespace rs {
namespace {

constexpr int kSize = 1024;
constexpr float kPi = std::numbers::pi_v<float>;
using V = glm::vec2;

// Signed distances in texels, negative inside.
float RoundRect(V p, V c, V half, float r) {
    V q = glm::abs(p - c) - half + V(r);
    return glm::length(glm::max(q, V(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
float Circle(V p, V c, float r) { return glm::length(p - c) - r; }
float Segment(V p, V a, V b, float thick) {
    V pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - thick;
}
// A closed outline whose signed distance is wanted only up to `reach` texels: farther points read
// as ±reach. Only edges within reach of a texel row can be nearest to a point on it, and only
// edges spanning the row can flip the inside test, so each row keeps the few edges near it and a
// point tests those instead of every edge. Within reach the result is the full polygon distance,
// bit for bit (the same sums, minimised over a set that holds the nearest edge).
class Polygon {
public:
    Polygon(std::vector<V> v, float reach, int rows) : _v(std::move(v)), _reach(reach), _rows(std::size_t(rows)) {
        for (std::size_t i = 0, j = _v.size() - 1; i < _v.size(); j = i, ++i) {
            // A texel's margin past the reach keeps rounding at the band's edge on the safe side.
            float lo = std::min(_v[i].y, _v[j].y) - reach - 1, hi = std::max(_v[i].y, _v[j].y) + reach + 1;
            for (int r = std::max(0, int(std::floor(lo))); r < rows && float(r) <= hi; ++r)
                _rows[std::size_t(r)].push_back({std::uint16_t(i), std::uint16_t(j)});
        }
    }
    // For a texel centre p (y = row + 0.5) of the sprite the outline was made for.
    float operator()(V p) const {
        const auto& v = _v;
        float d = std::min(glm::dot(p - v[0], p - v[0]), _reach * _reach);
        float s = 1;
        int r = int(p.y);
        if (r >= 0 && std::size_t(r) < _rows.size())
            for (auto [i, j] : _rows[std::size_t(r)]) {
                V e = v[j] - v[i], w = p - v[i];
                V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
                d = std::min(d, glm::dot(b, b));
                bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
        return s * std::sqrt(d);
    }

private:
    struct Edge {
        std::uint16_t i, j;
    };
    std::vector<V> _v;
    float _reach;
    std::vector<std::vector<Edge>> _rows;
};
float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

std::vector<V> Star(V c, float outer, float inner) {
    std::vector<V> v;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float r = i % 2 ? inner : outer;
        v.push_back(c + r * V(std::cos(a), std::sin(a)));
    }
    return v;
}

std::vector<V> Heart(V c, float s) {
    std::vector<V> v;
    for (int i = 0; i < 64; ++i) {
        float t = float(i) / 64 * 2 * kPi;
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        v.push_back(c + V(x, -y) * s);  // texel rows grow downwards
    }
    return v;
}

struct Painter {
    std::vector<std::uint8_t>& px;  // the whole atlas, kSize texels a row
    Sprite sprite;
    // Fills the sprite's texels with colour(p) × coverage(p), p in sprite texels, y down.
    // A template, not a std::function: the shape is inlined into the loop over its texels.
    template <class F>
    void Fill(const F& colour) {
        for (int y = 0; y < sprite.size.y; ++y)
            for (int x = 0; x < sprite.size.x; ++x) {
                glm::vec4 c = glm::clamp(colour(V(float(x) + 0.5f, float(y) + 0.5f)), glm::vec4(0), glm::vec4(1));
                std::size_t o = (std::size_t(sprite.pos.y + y) * kSize + std::size_t(sprite.pos.x + x)) * 4;
                // Premultiplied-looking edges read badly on tinted white; store straight alpha with
                // a full colour so filtering at the rim does not darken it.
                px[o] = std::uint8_t(c.r * 255 + 0.5f);
                px[o + 1] = std::uint8_t(c.g * 255 + 0.5f);
                px[o + 2] = std::uint8_t(c.b * 255 + 0.5f);
                px[o + 3] = std::uint8_t(c.a * 255 + 0.5f);
            }
    }
};

glm::vec4 White(float a) { return {1, 1, 1, a}; }

}  // namespace

UiAtlas& UiAtlas::Get() {
    static std::unique_ptr<UiAtlas> s;
    if (!s) s = std::make_unique<UiAtlas>();
    return *s;
}

void UiAtlas::Reset() {
    // The atlas is immutable once built; nothing to drop between tests.
}

const Sprite* UiAtlas::Find(std::string_view name) const {
    for (auto& s : _sprites)
        if (s.name == name) return &s;
    return nullptr;
}

UiAtlas::UiAtlas() : _image(std::make_shared<Image2D>()) {
    Image2D& img = *_image;
    img.width = kSize;
    glm::ivec2 cursor{2, 2};
    int rowH = 0;
    // Sprites are laid out here and painted when the texels are asked for, a few at once: each
    // owns its own texels. The painters own what their shapes need.
    auto painters = std::make_shared<Painters>();
    Painters& paint = *painters;

    auto add = [&](std::string name, int w, int h, glm::vec4 border, const auto& fn) {
        if (cursor.x + w + 2 > kSize) {
            cursor = {2, cursor.y + rowH + 4};
            rowH = 0;
        }
        Sprite s{std::move(name), cursor, {w, h}, border, {}, {}};
        paint.push_back([s, fn](std::vector<std::uint8_t>& px) { Painter{px, s}.Fill(fn); });
        _sprites.push_back(s);
        cursor.x += w + 4;
        rowH = std::max(rowH, h);
    };

    // Nine-sliced shapes: the border covers the rounded corner.
    add("Panel", 128, 128, glm::vec4(48), [](V p) { return White(Coverage(RoundRect(p, V(64), V(63), 40))); });
    add("PanelSmall", 64, 64, glm::vec4(22), [](V p) { return White(Coverage(RoundRect(p, V(32), V(31), 18))); });
    add("Button", 128, 128, glm::vec4(48, 52, 48, 48), [](V p) {
        // A lighter top and a darker lip along the bottom give a pressable look under any tint.
        float body = Coverage(RoundRect(p, V(64, 60), V(63, 59), 40));
        float lip = Coverage(RoundRect(p, V(64, 66), V(63, 61), 40));
        float shade = 1.0f - 0.12f * (p.y / 128);
        glm::vec4 c = body > 0 ? glm::vec4(shade, shade, shade, body) : glm::vec4(0);
        if (lip > body) c = glm::vec4(0.72f, 0.72f, 0.72f, lip);
        else if (body < 1 && lip > 0) c = glm::vec4(glm::mix(glm::vec3(0.72f), glm::vec3(shade), body), std::max(body, lip));
        return c;
    });
    add("Outline", 128, 128, glm::vec4(48), [](V p) {
        float d = RoundRect(p, V(64), V(62), 40);
        return White(Coverage(std::abs(d + 3) - 3));
    });
    add("Shadow", 128, 128, glm::vec4(60), [](V p) {
        float d = RoundRect(p, V(64), V(40), 24);
        float a = std::clamp(1 - (d + 4) / 24, 0.f, 1.f);
        return glm::vec4(0, 0, 0, a * a * 0.6f);
    });
    add("Vignette", 128, 128, glm::vec4(60), [](V p) {
        // Red at the edges fading to clear inside: the hit flash and low-health warning.
        float d = RoundRect(p, V(64), V(40), 24);
        float a = std::clamp((d + 6) / 28, 0.f, 1.f);
        return glm::vec4(1, 0.16f, 0.2f, a * a * 0.85f);
    });
    add("Circle", 128, 128, glm::vec4(0), [](V p) { return White(Coverage(Circle(p, V(64), 63))); });
    add("Ring", 128, 128, glm::vec4(0), [](V p) { return White(Coverage(std::abs(Circle(p, V(64), 55)) - 8)); });
    add("Knob", 128, 128, glm::vec4(0), [](V p) {
        float a = Coverage(Circle(p, V(64), 63));
        float shade = 1.0f - 0.25f * glm::length(p - V(48)) / 128;
        return glm::vec4(shade, shade, shade, a);
    });
    // Outlines are built once per shape, not once per texel. Coverage is 0 or 1 a texel past the
    // outline (plus any inset), so that is all the reach a distance needs.
    const Polygon star(Star(V(64, 68), 62, 26), 2, 128), heart(Heart(V(64, 60), 3.7f), 2, 128);
    add("Star", 128, 128, glm::vec4(0), [star](V p) { return White(Coverage(star(p))); });
    add("Heart", 128, 128, glm::vec4(0), [heart](V p) { return White(Coverage(heart(p))); });
    const Polygon shield({{14, 18}, {64, 4}, {114, 18}, {110, 64}, {92, 98}, {64, 124}, {36, 98}, {18, 64}}, 4, 128);
    add("Shield", 128, 128, glm::vec4(0), [shield](V p) { return White(Coverage(shield(p) - 2)); });
    const Polygon lightning({{74, 2}, {24, 72}, {58, 72}, {46, 126}, {104, 48}, {68, 48}, {86, 2}}, 2, 128);
    add("Lightning", 128, 128, glm::vec4(0), [lightning](V p) { return White(Coverage(lightning(p))); });
    const Polygon gemOutline({{34, 12}, {94, 12}, {124, 44}, {64, 124}, {4, 44}}, 2, 128);
    auto gem = [&gemOutline](glm::vec3 light, glm::vec3 dark) {
        return [light, dark, gemOutline](V p) {
            float a = Coverage(gemOutline(p));
            // Facets: the table on top is brightest, the pavilion darker on the right.
            glm::vec3 c = p.y < 44 ? glm::mix(light, glm::vec3(1), p.x > 44 && p.x < 84 ? 0.45f : 0.15f)
                                   : (p.x < 64 ? light : dark);
            if (std::abs(p.y - 44) < 1.5f) c = glm::mix(c, glm::vec3(1), 0.5f);
            return glm::vec4(c, a);
        };
    };
    add("Crystal", 128, 128, glm::vec4(0), gem({0.25f, 0.86f, 1.0f}, {0.08f, 0.55f, 0.85f}));
    add("ElectroCrystal", 128, 128, glm::vec4(0), gem({0.72f, 0.42f, 1.0f}, {0.45f, 0.18f, 0.82f}));
    add("Check", 128, 128, glm::vec4(0), [](V p) {
        return White(Coverage(std::min(Segment(p, V(22, 66), V(52, 96), 11), Segment(p, V(52, 96), V(108, 30), 11))));
    });
    add("Cross", 128, 128, glm::vec4(0), [](V p) {
        return White(Coverage(std::min(Segment(p, V(28, 28), V(100, 100), 11), Segment(p, V(100, 28), V(28, 100), 11))));
    });
    add("Plus", 128, 128, glm::vec4(0), [](V p) {
        return White(Coverage(std::min(Segment(p, V(64, 20), V(64, 108), 12), Segment(p, V(20, 64), V(108, 64), 12))));
    });
    add("ArrowRight", 128, 128, glm::vec4(0), [](V p) {
        return White(Coverage(std::min(Segment(p, V(44, 20), V(88, 64), 12), Segment(p, V(88, 64), V(44, 108), 12))));
    });
    add("ArrowLeft", 128, 128, glm::vec4(0), [](V p) {
        return White(Coverage(std::min(Segment(p, V(84, 20), V(40, 64), 12), Segment(p, V(40, 64), V(84, 108), 12))));
    });
    add("Pause", 128, 128, glm::vec4(0), [](V p) {
        return White(Coverage(std::min(RoundRect(p, V(42, 64), V(14, 48), 6), RoundRect(p, V(86, 64), V(14, 48), 6))));
    });
    const Polygon play({{30, 14}, {112, 64}, {30, 114}}, 6, 128);
    add("Play", 128, 128, glm::vec4(0), [play](V p) { return White(Coverage(play(p) - 4)); });
    add("Lock", 128, 128, glm::vec4(0), [](V p) {
        float body = RoundRect(p, V(64, 84), V(44, 36), 10);
        float shackle = std::abs(Circle(p, V(64, 46), 28)) - 9;
        if (p.y > 46) shackle = std::max(shackle, 48 - p.y + 46 - 46);  // only the upper arc and its legs
        float legs = std::min(Segment(p, V(36, 46), V(36, 60), 9), Segment(p, V(92, 46), V(92, 60), 9));
        return White(Coverage(std::min(body, std::min(p.y <= 46 ? shackle : 1e9f, legs))));
    });
    // A hand pointing up with its index finger, outlined so it reads on any background. The outline
    // is where the shape ends within a few texels in some direction (the union of the parts has no
    // exact inner distance, so a distance threshold would draw seams where the parts meet).
    auto handShape = [](V p) {
        float finger = RoundRect(p, V(50, 42), V(12, 38), 12);
        float palm = RoundRect(p, V(68, 98), V(32, 24), 18);
        float knuckles = RoundRect(p, V(80, 80), V(22, 15), 12);
        float thumb = Segment(p, V(42, 100), V(24, 84), 11);
        return std::min(std::min(finger, palm), std::min(knuckles, thumb));
    };
    V around[16];
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * kPi / 8;
        around[i] = 6.0f * V(std::cos(a), std::sin(a));
    }
    add("Hand", 128, 128, glm::vec4(0), [handShape, around](V p) {
        float d = handShape(p);
        // The shape's distance changes no faster than the point moves, so probes 6 texels out all
        // land on the same side when the point is farther than that from the edge.
        int outside = d > 6.5f ? 16 : 0;
        if (std::abs(d) <= 6.5f)
            for (const V& o : around) outside += handShape(p + o) > 0;
        float crease = std::min(std::min(Segment(p, V(65, 70), V(65, 84), 1.6f), Segment(p, V(82, 68), V(82, 84), 1.6f)),
                                Segment(p, V(44, 90), V(54, 98), 1.6f));
        float shade = crease < 0 ? 0.18f : 1.0f - 0.82f * std::min(1.0f, float(outside) / 4);
        return glm::vec4(shade, shade, shade, Coverage(d));
    });

    // Only the rows the sprites use (about half of a square atlas): less to hold and upload.
    img.height = std::min(kSize, (cursor.y + rowH + 2 + 3) / 4 * 4);
    const V atlasSize(float(kSize), float(img.height));
    for (Sprite& s : _sprites) {
        s.uvMin = V(s.pos) / atlasSize;
        s.uvMax = V(s.pos + s.size) / atlasSize;
    }
    _painters = std::move(painters);
    // The renderer asks for the texels when it uploads them and keeps no copy (2 MB).
    img.pixels = [painters = _painters, ahead = _ahead, height = img.height] {
        {
            std::lock_guard lock(ahead->m);
            if (ahead->texels.valid()) return ahead->texels.get();
        }
        return PaintAll(*painters, height);
    };
}

std::vector<std::uint8_t> UiAtlas::PaintAll(const Painters& paint, int height) {
    std::vector<std::uint8_t> px(std::size_t(kSize) * std::size_t(height) * 4, 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next++) < paint.size();) paint[k](px);
    };
    {
        std::vector<std::jthread> helpers;  // joined before the texels are handed out
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        try {
            for (unsigned t = 1; t < std::min(cores, 4u); ++t) helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // No threads to be had: this one paints whatever is left.
        }
        work();
    }
    return px;
}

void UiAtlas::PaintAhead() {
    std::lock_guard lock(_ahead->m);
    if (_ahead->texels.valid()) return;
    try {
        _ahead->texels = std::async(std::launch::async, [painters = _painters, height = _image->height] {
            return PaintAll(*painters, height);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first upload paints them.
    }
}

}  // namespace rs
