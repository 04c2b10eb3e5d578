#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Color.h"

#include <string>

namespace Platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text drawn in the 3D scene (number plates, floating labels); a record.
class TextMesh : public Component {
public:
    PLATFORM_CLONEABLE(TextMesh)
    TextMesh() = default;
    TextMesh(const TextMesh&) = default;

    std::string text;
    Color color = Color::White();
    int fontSize = 0;
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

} // namespace Platform
