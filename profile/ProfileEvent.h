#pragma once

#include "platform/engine/Event.h"

// The profile records' events are the platform's multicast events.
template <class... Args>
using ProfileEvent = Platform::Event<Args...>;
