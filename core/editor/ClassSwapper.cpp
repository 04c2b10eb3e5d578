#include "core/editor/ClassSwapper.h"

#include <algorithm>

namespace {

std::vector<ClassCatalog::Entry>& Catalog()
{
    static std::vector<ClassCatalog::Entry> entries;
    return entries;
}

} // namespace

const std::vector<ClassCatalog::Entry>& ClassCatalog::Entries() { return Catalog(); }

bool ClassCatalog::IsOrDerives(const Entry& entry, std::type_index base)
{
    return entry.type == base || std::find(entry.bases.begin(), entry.bases.end(), base) != entry.bases.end();
}

bool ClassCatalog::Add(Entry entry)
{
    auto& entries = Catalog();
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.type == entry.type; });
    if (!known)
        entries.push_back(std::move(entry));
    return !known;
}

const std::vector<std::type_index>& ClassSwapperTarget::ClassList()
{
    if (_bHasBeenSetUp)
        return _typClassList;
    _bHasBeenSetUp = true;
    if (!m_includeDerived) {
        _typClassList = m_given;
        return _typClassList;
    }
    for (const std::type_index& given : m_given)
        for (const ClassCatalog::Entry& entry : ClassCatalog::Entries())
            if (!entry.isAbstract && ClassCatalog::IsOrDerives(entry, given) &&
                std::find(_typClassList.begin(), _typClassList.end(), entry.type) == _typClassList.end())
                _typClassList.push_back(entry.type);
    return _typClassList;
}
