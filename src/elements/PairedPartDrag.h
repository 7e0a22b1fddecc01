#pragma once
// The editor's drag of an element made of two parts (the element and a second part held as
// its child): either the whole element moves and the second part keeps its place in the
// block, or only the second part moves.
#include "engine/base/Types.h"

namespace elementdrag {

struct PairedPlaces {
    engine::Vec2 element; // the element's new position (parent space)
    engine::Vec2 part;    // the second part's new position (element space)
};

inline PairedPlaces dragPairedPart(const engine::Vec2& element, const engine::Vec2& part,
                                   const engine::Vec2& to, bool moveWhole) {
    if (moveWhole) return {to, element + part - to};
    return {element, part + to - element};
}

} // namespace elementdrag
