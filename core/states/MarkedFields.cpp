/*
 * Copies marked fields between objects by way of boxes: Box reads each field into a named box, and
 * Unbox writes a box into the fields that match it.
 */
#include "core/states/MarkedFields.h"

#include "platform/engine/Log.h"

std::vector<VariableTransportBox> MarkedFieldTable::Box() const
{
    std::vector<VariableTransportBox> boxes;
    boxes.reserve(m_fields.size());
    for (const Field& f : m_fields) {
        VariableTransportBox box;
        box._strVariableName = f.name;
        f.box(box);
        boxes.push_back(std::move(box));
    }
    return boxes;
}

void MarkedFieldTable::Unbox(const std::vector<VariableTransportBox>& boxes, bool logEach) const
{
    for (const VariableTransportBox& box : boxes) {
        if (!box.HasValue())
            continue;
        if (logEach)
            Platform::Log::Info("Unboxing Value " + box.ValueText());
        const std::type_index type(box._objVariableValue.type());
        // The exact type test keeps the any_cast in f.set from throwing: an int box leaves a float
        // field of the same name alone. Of two boxes for one field, the later one wins.
        for (const Field& f : m_fields)
            if (f.name == box._strVariableName && f.type == type)
                f.set(box._objVariableValue);
    }
}

std::vector<VariableTransportBox> IBoxable::BoxMarkedFields()
{
    // The table refers to this object's fields, so it is built for each call and then dropped.
    MarkedFieldTable table;
    MarkForBoxing(table);
    return table.Box();
}

void IBoxable::UnboxMarkedFields(const std::vector<VariableTransportBox>& boxes, bool logEach)
{
    MarkedFieldTable table;
    MarkForBoxing(table);
    table.Unbox(boxes, logEach);
}

bool ClassVariableMerger::TransferClassValues(IBoxable* objSource, IBoxable* objTarget)
{
    if (objSource == nullptr || objTarget == nullptr) {
        Platform::Log::Error("tried to merge null values");
        return false;
    }
    objTarget->UnboxMarkedFields(objSource->BoxMarkedFields(), true);
    return true;
}
