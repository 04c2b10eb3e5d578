/*
 * Swaps words in label text, once on enabling for one component and on every update for the other.
 */
#include "catalogue/store/DriverCarLabels.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

void DriverCarCensor::OnEnable() {
    auto* label = Object().GetComponent<Platform::UI::Label>();
    if (!label || swearWord.empty()) return;
    std::string text = label->Text();
    bool changed = false;
    // Searching resumes after the inserted text, so a replacement that contains the word cannot
    // loop forever; an empty word was refused above for the same reason.
    for (size_t at = text.find(swearWord); at != std::string::npos; at = text.find(swearWord, at + censoredWord.size())) {
        text.replace(at, swearWord.size(), censoredWord);
        changed = true;
    }
    if (changed) label->SetText(text);
}

void DriverCarCensorTestDrive::OnUpdate() {
    auto* label = Object().GetComponent<Platform::UI::Label>();
    if (!label) return;
    for (const auto& word : Word)
        if (!word.empty() && label->Text().find(word) != std::string::npos) {
            label->SetText(censoredString);
            return;
        }
}
