#pragma once
// Primitives fit a unit box centred on the origin unless noted: Box 1×1×1, Sphere diameter 1,
// Cylinder and Cone radius 0.5 height 1 (cone apex at +y), Capsule radius 0.5 height 2, Plane 1×1
// on XZ facing +y, Quad 1×1 on XY facing +z, Ring a flat-sided torus in XY (outer radius 0.5),
// Gem a faceted crystal of height 1.
#include "engine/render/Mesh.h"

namespace rs {

namespace Primitives {
Mesh Box();
Mesh Sphere(int subdivisions = 1);
Mesh Cylinder(int sides = 12);
Mesh Cone(int sides = 12);
Mesh Capsule(int sides = 12, int capRings = 3);
Mesh Plane();
Mesh Quad();
Mesh Ring(int sides = 24, float thickness = 0.12f);
Mesh Gem(int sides = 6, bool table = true);  // without the table the crown comes to a point
}  // namespace Primitives

}  // namespace rs
