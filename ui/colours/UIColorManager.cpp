/*
 * Keeps one recorded manager and passes colour requests on to its library. OnCreate records the
 * first manager and has later ones destroy their own object, while Instance searches the scenes
 * only when nothing live is recorded. The static helpers go through Instance, so they work without
 * a manager at hand.
 */
#include "ui/colours/UIColorManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {
constexpr const char* kNoLibrary = "[UIColorManager] No UIColorLibrary selected in UIColorManager!";
}

UIColorManager* UIColorManager::Instance()
{
    if (UIColorManager* manager = _instance->Get())
        return manager;
    _instance = Platform::Ref<UIColorManager>(Platform::SceneObject::FindObjectOfType<UIColorManager>());
    return _instance->Get();
}

Platform::Color UIColorManager::GetColor(UIColorType colorType)
{
    if (!colorLibrary) {
        Platform::Log::Warning(kNoLibrary, &Object());
        return Platform::Color::Magenta();
    }
    return colorLibrary->GetColor(colorType);
}

void UIColorManager::SetColor(UIColorType colorType, const Platform::Color& color)
{
    if (!colorLibrary) {
        Platform::Log::Warning(kNoLibrary, &Object());
        return;
    }
    colorLibrary->SetColor(colorType, color);
}

void UIColorManager::OnCreate()
{
    UIColorManager* recorded = _instance->Get();
    if (recorded != nullptr && recorded != this) {
        Platform::SceneObject::Destroy(&Object());
        // Returning here keeps a duplicate from replacing the record or being kept across loads.
        return;
    }
    // Recorded now, not at the first lookup, so a scene loaded again before anyone asked does
    // not keep a second manager for the rest of the run.
    _instance = Platform::Ref<UIColorManager>(this);
    Platform::SceneObject::KeepAcrossLoads(&Object());
}

void UIColorManager::OnDestroy()
{
    // A duplicate being destroyed must not clear the record of the manager that stays.
    if (Platform::Application::IsPlaying() && _instance->Get() == this)
        _instance->Reset();
}

std::optional<Platform::Color> UIColorManager::NamedColor(std::string_view colorType)
{
    UIColorManager* manager = Instance();
    if (manager == nullptr)
        return std::nullopt;
    // With a manager but no library this still yields magenta, whereas FadedAlphaHex returns
    // nothing in that case.
    return manager->GetColor(FindColorTypeByName(colorType));
}

std::optional<std::string> UIColorManager::FadedAlphaHex()
{
    UIColorManager* manager = Instance();
    if (manager == nullptr || !manager->colorLibrary)
        return std::nullopt;
    return manager->colorLibrary->defaultFadedAlphaHex;
}
