/*
 * Sends stored messages to their targets in list order and redirects the targets through a
 * CloneMap after copying.
 */
#include "platform/ui/ObjectMessage.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"

namespace Platform::UI {

void ObjectMessage::SendAll(const std::vector<ObjectMessage>& messages)
{
    auto copy = messages; // a handler may change the list
    // Each target is looked up just before its own send, after earlier handlers have run.
    for (const ObjectMessage& m : copy)
        if (SceneObject* target = m.target.Get()) target->SendMessage(m.message, m.argument);
}

void ObjectMessage::Remap(std::vector<ObjectMessage>& messages, const CloneMap& map)
{
    for (ObjectMessage& m : messages) m.target = map.Remap(m.target);
}

} // namespace Platform::UI
