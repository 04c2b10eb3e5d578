#include "core/editor/EditorAttributes.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeNames.h"

void SingleBound::SetIntBound(int bound)
{
    FixedType = FixedTypes::Int;
    m_intBound = bound;
}

void SingleBound::SetFloatBound(float bound)
{
    FixedType = FixedTypes::Float;
    m_floatBound = bound;
}

std::string SingleBound::AskedWrongKind(const char* asked) const
{
    return std::string(ToString(FixedType)) + " is set, asked for " + asked + " in " +
           Platform::NamesOf(typeid(*this)).shortName;
}

int SingleBound::IntBound() const
{
    if (FixedType != FixedTypes::Int) {
        Platform::Log::Error(AskedWrongKind("int"));
        return 0;
    }
    return m_intBound;
}

float SingleBound::FloatBound() const
{
    if (FixedType != FixedTypes::Float) {
        Platform::Log::Error(AskedWrongKind("float"));
        return 0.0f;
    }
    return m_floatBound;
}

ButtonAttribute::ButtonAttribute(std::string functionName, std::string buttonText)
    : ButtonAttribute(std::vector<std::string>{std::move(functionName)}, std::vector<std::string>{std::move(buttonText)})
{
}

ButtonAttribute::ButtonAttribute(std::vector<std::string> functionNames, std::vector<std::string> buttonTexts)
    : _strFunctionName(std::move(functionNames)), _strButtonText(std::move(buttonTexts))
{
    _strButtonText.resize(_strFunctionName.size());
    for (std::size_t i = 0; i < _strFunctionName.size(); ++i)
        if (_strButtonText[i].empty())
            _strButtonText[i] = _strFunctionName[i];
}
