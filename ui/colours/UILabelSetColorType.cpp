/*
 * Rewrites colour names in a label's text into hex colour codes and shows the result. The source
 * text with names is kept apart from what the label shows, so it can be converted again later.
 * Conversion collects the bracketed tokens, looks each up as a colour name and replaces those that
 * match.
 */
#include "ui/colours/UILabelSetColorType.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "ui/colours/UIColorManager.h"

#include <vector>

namespace {

// Bracketed runs as the shortest match of "\[(.*?)\]" finds them: a run never spans a line break.
std::vector<std::string> BracketedTokens(std::string_view text)
{
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('[', pos);
        if (open == std::string_view::npos)
            break;
        // Stops at whichever comes first, a closing bracket or a line break.
        const std::size_t close = text.find_first_of("]\n", open + 1);
        if (close == std::string_view::npos)
            break;
        // A line break came first, so this bracket opens nothing; the search resumes just after
        // it. In "[a\n[Money]", with a real line break, only "[Money]" is returned.
        if (text[close] == '\n') {
            pos = open + 1;
            continue;
        }
        tokens.emplace_back(text.substr(open, close - open + 1));
        pos = close + 1;
    }
    return tokens;
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        // Steps over the inserted text so that it is not searched again. `what` must not be empty,
        // which holds for tokens, as they have at least their two brackets.
        pos += with.size();
    }
}

} // namespace

void UILabelSetColorType::OnCreate()
{
    if (!uILabel)
        uILabel = Platform::Ref<Platform::UI::Label>(Object().GetComponent<Platform::UI::Label>());
}

void UILabelSetColorType::RemapReferences(const Platform::CloneMap& map) { uILabel = map.Remap(uILabel); }

void UILabelSetColorType::UpdateUILabel(const std::string& newText)
{
    if (!uILabel)
        uILabel = Platform::Ref<Platform::UI::Label>(Object().GetComponent<Platform::UI::Label>());
    if (!uILabel) {
        Platform::Log::Error("[UILabelSetColorType] No UILabel found on '" + Object().Name() + "'.", &Object());
        return;
    }
    uILabel->SetText(InsertColorTypeHexCode(newText));
}

void UILabelSetColorType::OnLocalizeDone()
{
    if (!uILabel)
        uILabel = Platform::Ref<Platform::UI::Label>(Object().GetComponent<Platform::UI::Label>());
    // Taken before the update below overwrites the label with hex codes. The label must hold
    // freshly localised text here, or Text would lose its colour names.
    if (uILabel)
        Text = uILabel->Text();
    UpdateUILabel(Text);
}

std::string UILabelSetColorType::InsertColorTypeHexCode(std::string_view text)
{
    std::string working(text);
    // Tokens come from the untouched input while the edits go to the copy. A token that occurs
    // twice is replaced everywhere on its first turn, and its second turn finds nothing.
    for (const std::string& token : BracketedTokens(text)) {
        const UIColorType type = UIColorManager::FindColorTypeByName(std::string_view(token).substr(1, token.size() - 2));
        if (type == UIColorType::Undefined)
            continue;
        UIColorManager* manager = UIColorManager::Instance();
        if (manager == nullptr)
            Platform::Log::Warning("[UILabelSetColorType] No UIColorManager instance found.");
        // Without a manager the named colours show in magenta, and the text is still converted.
        const Platform::Color color = manager ? manager->GetColor(type) : Platform::Color::Magenta();
        ReplaceAll(working, token, "[" + ColorToHex(color) + "]");
    }
    return working;
}

std::string UILabelSetColorType::ColorToHex(const Platform::Color& color)
{
    // A channel of 0.5 is 127.5 of 255, which rounds to the even 128 and prints as "80".
    return Platform::ToHexRGB(Platform::Color32::FromColor(color));
}
