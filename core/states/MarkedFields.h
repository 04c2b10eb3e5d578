#pragma once

#include <any>
#include <functional>
#include <locale>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"

namespace BoxingDetail {

template <class V>
bool IsNull(const V& value)
{
    if constexpr (std::is_pointer_v<V>)
        return value == nullptr;
    else
        return false;
}
template <class T>
bool IsNull(const Platform::Ref<T>& value)
{
    return !value;
}
template <class T>
bool IsNull(const std::shared_ptr<T>& value)
{
    return !value;
}
template <class T>
bool IsNull(const std::optional<T>& value)
{
    return !value.has_value();
}
template <class... A>
bool IsNull(const std::function<A...>& value)
{
    return !value;
}

template <class V>
std::string Text(const std::any& value)
{
    const V& v = std::any_cast<const V&>(value);
    if constexpr (std::is_same_v<V, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        if constexpr (std::is_enum_v<V>)
            out << static_cast<std::underlying_type_t<V>>(v);
        else
            out << v;
        return out.str();
    } else {
        return typeid(V).name();
    }
}

} // namespace BoxingDetail

// One carried value: a field's name and a copy of its value; an empty value stands for null
// (a null pointer, an empty reference or optional).
struct VariableTransportBox {
    std::string _strVariableName;
    std::any _objVariableValue;
    // How the value reads as text (for log lines); set together with the value.
    std::string (*_fnValueText)(const std::any&) = nullptr;

    bool HasValue() const { return _objVariableValue.has_value(); }
    std::string ValueText() const { return _fnValueText && HasValue() ? _fnValueText(_objVariableValue) : ""; }
};

// The fields of one object that are marked for boxing, bound to that object. Classes list
// theirs in MarkForBoxing (base class first, then their own in declaration order); C++ has
// no field reflection, so the table is the mark.
class MarkedFieldTable {
public:
    template <class V>
    void Mark(std::string name, V& field)
    {
        static_assert(std::is_copy_constructible_v<V>, "marked fields are copied between objects");
        Field f;
        f.name = std::move(name);
        f.type = std::type_index(typeid(V));
        f.box = [&field](VariableTransportBox& box) {
            if (!BoxingDetail::IsNull(field))
                box._objVariableValue = field;
            box._fnValueText = &BoxingDetail::Text<V>;
        };
        f.set = [&field](const std::any& value) { field = std::any_cast<const V&>(value); };
        m_fields.push_back(std::move(f));
    }

    std::size_t Count() const { return m_fields.size(); }
    const std::string& NameAt(std::size_t i) const { return m_fields[i].name; }

    // One box per marked field, in table order.
    std::vector<VariableTransportBox> Box() const;
    // Every marked field named as a box whose type is the type of the box's value receives
    // it; boxes without a value change nothing. When logEach, writes "Unboxing Value " and
    // the value's text for each box that carries one.
    void Unbox(const std::vector<VariableTransportBox>& boxes, bool logEach) const;

private:
    struct Field {
        std::string name;
        std::type_index type = std::type_index(typeid(void));
        std::function<void(VariableTransportBox&)> box;
        std::function<void(const std::any&)> set;
    };
    std::vector<Field> m_fields;
};

// An object whose marked fields can be boxed.
class IBoxable {
public:
    virtual ~IBoxable() = default;
    // Adds the marked fields to table; an override calls its base class's first.
    virtual void MarkForBoxing(MarkedFieldTable& table) = 0;

    std::vector<VariableTransportBox> BoxMarkedFields();
    void UnboxMarkedFields(const std::vector<VariableTransportBox>& boxes, bool logEach);
};

// Copies the marked values of any object into another by field name and type.
class ClassVariableMerger {
public:
    // False, with the error "tried to merge null values", when either is null.
    static bool TransferClassValues(IBoxable* objSource, IBoxable* objTarget);
};
