// The colour an entity draws with: its alpha byte times the screen opacity, cut toward zero;
// red, green and blue stay.
#pragma once

#include "Framework/Engine/hge.h"

inline DWORD FadeColor(DWORD color, float opacity) {
    // Opacities are kept in [0, 1]; anything else (NaN) must not reach the conversion.
    if (!(opacity > 0.0f)) opacity = 0.0f;
    if (opacity > 1.0f) opacity = 1.0f;
    const DWORD alpha = static_cast<DWORD>(static_cast<float>(color >> 24) * opacity);
    return (alpha << 24) | (color & 0x00FFFFFF);
}
