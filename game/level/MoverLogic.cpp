/*
 * Measures each drag from its own starting point, so a press at x 300 moved to 260 reads -40.
 */
#include "game/level/MoverLogic.h"

namespace rs {
RS_REGISTER(MoverLogic)

void MoverLogic::OnBeginDrag(PointerEventData& e) {
    HideHint();
    _startXPosition = e.position.x;
}

void MoverLogic::OnDrag(PointerEventData& e) { _relativeXPosition = e.position.x - _startXPosition; }

void MoverLogic::OnEndDrag(PointerEventData&) { _relativeXPosition = 0; }

}  // namespace rs
