/*
 * Turns a list of points into a smooth curve that can be sampled by distance. The constructor
 * steps along each segment and stores the running chord length; PointAt searches that table for a
 * distance and converts the hit back into a segment and local parameter for SegmentPoint. Equal
 * steps in s thus cover nearly equal distances, however unevenly the points are spaced.
 */
#include "engine/anim/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace rs {

// Closing needs at least three points; with fewer the path stays open. The size is read from the
// member, as the parameter has already been moved from.
TweenPath::TweenPath(std::vector<glm::vec3> points, bool closed, int resolution)
    : _points(std::move(points)), _closed(closed && _points.size() > 2), _resolution(std::max(1, resolution)) {
    int n = static_cast<int>(_points.size());
    _segments = n < 2 ? 0 : (_closed ? n : n - 1);
    _lengths.push_back(0);
    glm::vec3 prev = _points.empty() ? glm::vec3(0) : _points[0];
    for (int s = 0; s < _segments; ++s)
        for (int k = 1; k <= _resolution; ++k) {
            glm::vec3 p = SegmentPoint(s, float(k) / float(_resolution));
            _lengths.push_back(_lengths.back() + glm::length(p - prev));
            prev = p;
        }
}

glm::vec3 TweenPath::Control(int i) const {
    int n = static_cast<int>(_points.size());
    // C++ keeps the sign in %, so n is added before the second %: with 4 points, -1 becomes 3.
    if (_closed) return _points[static_cast<std::size_t>(((i % n) + n) % n)];
    if (i < 0) return 2.f * _points[0] - _points[1];
    if (i >= n) return 2.f * _points[static_cast<std::size_t>(n - 1)] - _points[static_cast<std::size_t>(n - 2)];
    return _points[static_cast<std::size_t>(i)];
}

glm::vec3 TweenPath::SegmentPoint(int seg, float u) const {
    if (_segments == 0) return _points.empty() ? glm::vec3(0) : _points[0];
    glm::vec3 p0 = Control(seg - 1), p1 = Control(seg), p2 = Control(seg + 1), p3 = Control(seg + 2);
    float u2 = u * u, u3 = u2 * u;
    // Uniform Catmull-Rom: p1 at u = 0 and p2 at u = 1.
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

float TweenPath::FractionAtControlPoint(int i) const {
    if (_segments == 0 || length() <= 0) return 0;
    std::size_t k = static_cast<std::size_t>(std::clamp(i, 0, _segments) * _resolution);
    return _lengths[k] / length();
}

glm::vec3 TweenPath::PointAt(float s) const {
    if (_segments == 0) return SegmentPoint(0, 0);
    if (_closed) {
        s -= std::floor(s);
    } else {
        s = std::clamp(s, 0.f, 1.f);
    }
    float total = length();
    if (total <= 0) return _points[0];
    float target = s * total;
    auto it = std::upper_bound(_lengths.begin(), _lengths.end(), target);
    std::size_t hi = std::min<std::size_t>(static_cast<std::size_t>(it - _lengths.begin()), _lengths.size() - 1);
    std::size_t lo = hi == 0 ? 0 : hi - 1;
    float span = _lengths[hi] - _lengths[lo];
    float f = span > 0 ? (target - _lengths[lo]) / span : 0.f;
    // Table sample lo sits at segment lo / res, local u (lo % res) / res.
    float sample = float(lo) + f;
    // With 10 samples per segment, sample 23.5 gives segment 2 and u = 0.35. The end of the path
    // would give one segment too many, so it is held in the last one at u = 1.
    int seg = std::min(static_cast<int>(sample) / _resolution, _segments - 1);
    float u = (sample - float(seg * _resolution)) / float(_resolution);
    return SegmentPoint(seg, std::clamp(u, 0.f, 1.f));
}

}  // namespace rs
