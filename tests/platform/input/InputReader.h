#pragma once

#include "platform/engine/Component.h"

#include <functional>

namespace InputTestSupport {

// Reads the input once per frame, the way game components do.
class Reader : public Platform::Component {
public:
    std::function<void()> read;
    void OnUpdate() override
    {
        if (read) read();
    }
};

} // namespace InputTestSupport
