/*
 * Supplies the prefix and context object that Inform, Warn and Cry hand to LoggingDetail::Write.
 */
#include "core/ComponentLogging.h"

#include "platform/engine/SceneObject.h"

std::string ComponentLogging::LogPrefix() const { return LoggingDetail::Prefix(TypeName(), LogColorFlair()); }

const Platform::SceneObject* ComponentLogging::Context() const { return &Object(); }
