#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"

class IUniqueIDGenerator;

// Hands out the persistent ids of the IUniqueIDGenerator items below it while scenes are
// authored. Outside play it runs at creation, enable, disable and destroy; in play it does
// nothing on its own.
class EditorTimeIDGenerator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EditorTimeIDGenerator)
    EditorTimeIDGenerator() = default;
    EditorTimeIDGenerator(const EditorTimeIDGenerator&) = default;

    static constexpr int kMaxID = 2147483646;

    struct Result {
        int validated = 0;
        int assigned = 0;
        bool conflict = false;
    };
    // Draws an id in 0..kMaxID.
    using IdDraw = std::function<std::int32_t()>;

    // Set by authoring tools that build and save scenes outside play.
    static inline bool s_bAuthoring = false;

    // Validates every item below the object (self included, inactive ones too, in hierarchy
    // order), then gives the items without an id new unique ones; after an id conflict (logged
    // with both items) nothing changes. Ids come from the system's random source.
    Result GenerateIDs();
    Result GenerateIDs(const IdDraw& draw);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RunOutsidePlay();
    static std::string Describe(IUniqueIDGenerator* item);
};
