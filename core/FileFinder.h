#pragma once

#include "platform/engine/Component.h"

// Markers without behaviour that scenes and tools refer to by type.
class FileFinder : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FileFinder)
};

class BakeFunction {};
