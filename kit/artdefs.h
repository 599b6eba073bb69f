// Short forms for the painters of the view pictures.
#pragma once

#include "kit/figures.h"

namespace kit::art {

inline Material lit(Ramp r, float specular = 0.15f, Pattern p = Pattern::none, float amount = 0, float scale = 1) {
    Material m;
    m.ramp = r;
    m.specular = specular;
    m.pattern = p;
    m.pattern_amount = amount;
    m.pattern_scale = scale;
    return m;
}

inline Material glowing(Ramp r, float shade) {
    Material m;
    m.ramp = r;
    m.emissive = shade;
    return m;
}

// Builds on lit for ramp, specular and pattern, then sets the one field lit leaves at its default.
inline Material metal(Ramp r) {
    Material m = lit(r, 0.9f, Pattern::hammered, 0.05f);
    m.shininess = 22;
    return m;
}

// The list is captured by value, so the returned test stays usable after the caller's vector is
// gone. An empty list matches no point.
inline auto boxes(std::vector<Box> bs) {
    return [bs](int x, int y) {
        for (const Box& b : bs)
            if (b(x, y)) return true;
        return false;
    };
}

}  // namespace kit::art
