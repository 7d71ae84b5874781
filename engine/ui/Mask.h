#pragma once
// Clips the children of an interface object to its rectangle.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class Mask : public Component {
    RS_COMPONENT(Mask)
};

}  // namespace rs
