#pragma once

// Debug tools that change money, call backend functions, delete saves or crash the game are
// compiled only into debug builds: builds without NDEBUG, or any build given
// -DVEVOZER_DEBUG_TOOLS=1. -DVEVOZER_DEBUG_TOOLS=0 leaves them out of a debug build too.
#if defined(VEVOZER_DEBUG_TOOLS)
#if VEVOZER_DEBUG_TOOLS
#define VEVOZER_DEBUG_TOOLS_ENABLED 1
#else
#define VEVOZER_DEBUG_TOOLS_ENABLED 0
#endif
#elif !defined(NDEBUG)
#define VEVOZER_DEBUG_TOOLS_ENABLED 1
#else
#define VEVOZER_DEBUG_TOOLS_ENABLED 0
#endif

namespace DebugTools {
// Whether this build carries the tools above.
inline constexpr bool kBuilt = VEVOZER_DEBUG_TOOLS_ENABLED != 0;
} // namespace DebugTools
