#pragma once
// A Catmull-Rom curve through a list of points, walked at constant speed. The curve passes
// through every control point; an open path extends its end tangents by mirroring the
// neighbouring point, a closed one wraps back to its first point.
#include <glm/glm.hpp>

#include <vector>

namespace rs {

class TweenPath {
public:
    // resolution: samples per segment of the arc-length table (a finer table walks more evenly).
    TweenPath(std::vector<glm::vec3> points, bool closed, int resolution = 10);

    // Position at a fraction of the path's length, s in [0, 1] (wrapped when closed, else clamped).
    glm::vec3 PointAt(float s) const;
    // The curve at segment `seg`, local parameter u in [0, 1]; the point at u = 0 is control point seg.
    glm::vec3 SegmentPoint(int seg, float u) const;
    // Fraction of the length at which control point i lies.
    float FractionAtControlPoint(int i) const;

    float length() const { return _lengths.empty() ? 0.f : _lengths.back(); }
    int segmentCount() const { return _segments; }
    bool closed() const { return _closed; }
    const std::vector<glm::vec3>& points() const { return _points; }

private:
    glm::vec3 Control(int i) const;

    std::vector<glm::vec3> _points;
    bool _closed;
    int _resolution;
    int _segments;
    std::vector<float> _lengths;  // cumulative length at each table sample, first is 0
};

}  // namespace rs
