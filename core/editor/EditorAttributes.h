#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/PersistantProjectScriptableAsset.h"

// Marks that tell the authoring tools how to draw, limit or fill a field. They carry data
// only; the game never reads them.

// Draws the field as a drop-down of the subtypes of BaseType.
struct DropdownSubtypesOf {
    explicit DropdownSubtypesOf(std::type_index baseType) : BaseType(baseType) {}
    std::type_index BaseType;
};

// One bound, either an int or a float.
class SingleBound {
public:
    enum class FixedTypes { Int, Float };

    virtual ~SingleBound() = default;

    FixedTypes FixedType = FixedTypes::Int;
    int m_intBound = 0;
    float m_floatBound = 0.0f;

    // Setting one kind of bound fixes the kind.
    void SetIntBound(int bound);
    void SetFloatBound(float bound);
    // Asking for the other kind is an authoring error: it is logged ("Float is set, asked for
    // int in NotLessThan") and the answer is 0.
    int IntBound() const;
    float FloatBound() const;

    static const char* ToString(FixedTypes type) { return type == FixedTypes::Int ? "Int" : "Float"; }

protected:
    SingleBound() = default;
    std::string AskedWrongKind(const char* asked) const;
};

class NotLessThan : public SingleBound {
public:
    explicit NotLessThan(int bound) { SetIntBound(bound); }
    explicit NotLessThan(float bound) { SetFloatBound(bound); }
};

class NotMoreThan : public SingleBound {
public:
    explicit NotMoreThan(int bound) { SetIntBound(bound); }
    explicit NotMoreThan(float bound) { SetFloatBound(bound); }
};

// The category of fixed strings the field may take.
struct MagicStringsAttribute {
    std::string _strCategory;
};

// A button that fetches a template; the names are functions of the owning component.
struct TemplateFetchAttribute {
    TemplateFetchAttribute(std::string enabled, std::string targetFileLocation, std::string buttonText,
                           std::string postProcess, std::string preProcess, std::string fail)
        : _strEnabledFuncitonName(std::move(enabled)), _strTargetFileLocationFunctionName(std::move(targetFileLocation)),
          _strButtonText(std::move(buttonText)), _strPostProcessFunctionName(std::move(postProcess)),
          _strPreProcessFuncitonName(std::move(preProcess)), _strFailFuncitonName(std::move(fail))
    {
    }
    std::string _strEnabledFuncitonName;
    std::string _strTargetFileLocationFunctionName;
    std::string _strButtonText;
    std::string _strPostProcessFunctionName;
    std::string _strPreProcessFuncitonName;
    std::string _strFailFuncitonName;
};

// As the fetch button, with the function that names the template to save.
struct TemplateSaverAttribute : TemplateFetchAttribute {
    TemplateSaverAttribute(std::string enabled, std::string targetFileLocation, std::string getTargetTemplate,
                           std::string buttonText, std::string postProcess, std::string preProcess, std::string fail)
        : TemplateFetchAttribute(std::move(enabled), std::move(targetFileLocation), std::move(buttonText),
                                 std::move(postProcess), std::move(preProcess), std::move(fail)),
          _strGetTargetTemplate(std::move(getTargetTemplate))
    {
    }
    std::string _strGetTargetTemplate;
};

struct CleanInspectorNameAttribute {
    explicit CleanInspectorNameAttribute(std::string propertyName, std::string foldOutTarget = {},
                                         std::string compareValue = {}, std::string toolTip = {}, int indent = 0,
                                         float red = 1.0f, float green = 1.0f, float blue = 1.0f)
        : _strPropertyName(std::move(propertyName)), _strFoldOutTarget(std::move(foldOutTarget)),
          _strCompareValue(std::move(compareValue)), _strToolTip(std::move(toolTip)), _iIndent(indent), _fRed(red),
          _fGreen(green), _fBlue(blue)
    {
    }
    std::string _strPropertyName;
    std::string _strFoldOutTarget;
    std::string _strCompareValue;
    std::string _strToolTip;
    int _iIndent;
    float _fRed;
    float _fGreen;
    float _fBlue;
};

enum class FileAddressOptions { DEFAULT = 0, FOLDER_REFFERENCE_ONLY = 1, EXCLUDE_FILE_EXTENSION = 2, COUNT = 3 };

struct FileStructureStringAttribute {
    explicit FileStructureStringAttribute(FileAddressOptions option = FileAddressOptions::DEFAULT,
                                          std::type_index typeToFilterFor = typeid(void), bool allowInheritance = true)
        : _faoFieldAddressOption(option), _typTypeOfObjectToFilterFor(typeToFilterFor),
          _bAllowInheritance(allowInheritance)
    {
    }
    FileAddressOptions _faoFieldAddressOption;
    std::type_index _typTypeOfObjectToFilterFor;
    bool _bAllowInheritance;
};

// Buttons that call functions of the owning component; a missing or empty text shows the
// function's name.
struct ButtonAttribute {
    ButtonAttribute(std::string functionName, std::string buttonText = {});
    ButtonAttribute(std::vector<std::string> functionNames, std::vector<std::string> buttonTexts);
    std::vector<std::string> _strFunctionName;
    std::vector<std::string> _strButtonText;
};

struct ReorderableArrayAttribute {
    bool _bIsDragable = true;
    bool _bHeader = true;
    bool _bAddButton = true;
    bool _bRemoveButton = true;
    std::string _strSubPropertyToDraw1;
    std::string _strSubPropertyToDraw2;
    std::string _strSubPropertyToDraw3;
    std::string _strSubPropertyToDraw4;
};
