/*
 * Upper-cases a text, puts it on the label and switches the panel's object on; Deactivate switches
 * it off.
 */
#include "ui/tweens/CalloutPanel.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

#include <cctype>

using namespace Platform;

void CalloutPanel::Activate(const std::string& text, int)
{
    std::string upper = text;
    // Bytes from 0x80 up are skipped, which keeps UTF-8 sequences intact: "é" stays as it is.
    for (char& c : upper)
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (myLabel) myLabel->SetText(upper);
    Object().SetActive(true);
}

void CalloutPanel::Deactivate() { Object().SetActive(false); }

void CalloutPanel::RemapReferences(const CloneMap& map) { myLabel = map.Remap(myLabel); }
