/*
 * Both searches share one recursive pre-order walk that appends matches to a vector owned by the
 * search. The single search ends it at the first match; the other lets it cover the whole subtree.
 */
#include "core/Extensions.h"

namespace {

void Walk(Platform::Transform& t, std::string_view name, std::vector<Platform::Transform*>& out, bool firstOnly)
{
    // Ends the walks of the remaining siblings once a deeper call has found a match.
    if (firstOnly && !out.empty())
        return;
    if (t.Object().Name() == name) {
        out.push_back(&t);
        if (firstOnly)
            return;
    }
    for (int i = 0; i < t.ChildCount(); ++i)
        Walk(*t.Child(i), name, out, firstOnly);
}

} // namespace

Platform::Transform* Extensions::SearchChildren(Platform::Transform& target, std::string_view name)
{
    std::vector<Platform::Transform*> found;
    Walk(target, name, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Platform::Transform*> Extensions::MultiSearchChildren(Platform::Transform& target, std::string_view name)
{
    std::vector<Platform::Transform*> found;
    Walk(target, name, found, false);
    return found;
}
