#pragma once

#include <functional>
#include <string>

namespace Platform {

// The platform's advertising identifier. Asked for asynchronously; the answer (identifier,
// whether the user allows tracking, an error text) comes at the next frame start, at once when
// no engine runs. Headless there is none unless the driver or a test sets one.
class AdvertisingId {
public:
    struct Answer {
        std::string id;
        bool trackingEnabled = false;
        std::string error = "no advertising identifier on this device";
    };
    using Callback = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

    static void Request(Callback onAnswer);

    // ---- Driver and test controls (per engine) ----
    static void SetAnswer(Answer answer);
    // Requests made in the current engine.
    static int Requests();
};

} // namespace Platform
