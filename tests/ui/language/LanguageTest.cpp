/*
 * Checks how the current language is chosen, stored and announced, and how objects and labels
 * respond. LocalizationControl is at the centre: it settles the language from the stored setting
 * or else from the system, and SetLanguage stores the new choice and raises OnLanguageChanged.
 * Localised texts and the English-only object respond within that call, while the language buttons
 * fade over the following frames. The language sits behind static calls, not in the fixture, so
 * tests set or reset it before they look at anything.
 */
#include "../widgets/UiTestScene.h"

#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/language/LanguageComponents.h"
#include "ui/language/LocalizationControl.h"
#include "ui/language/SupportedLanguages.h"
#include "ui/language/TextCase.h"

#include <vector>

using namespace Platform;

namespace {

class LanguageTest : public UiTestScene {};

TEST_F(LanguageTest, StartingLanguageFromTheStoredAndTheSystemValue)
{
    struct Case {
        const char* stored; // nullptr: nothing stored yet
        const char* system;
        const char* language;
        const char* storedAfter;
    };
    // With nothing stored, the system language is taken and written back, and an unsupported one
    // such as Dutch becomes English. A stored value wins over the system even when it is not
    // recognised: "Klingon" gives English although the system says French.
    const Case cases[] = {
        {nullptr, "French", "French", "French"},
        {nullptr, "Dutch", "English", "English"},
        {nullptr, "Aussie", "Aussie", "Aussie"},
        {"German", "French", "German", "German"},
        {"Klingon", "French", "English", "Klingon"}, // the stored choice is not rewritten
        {"german", "German", "English", "german"},   // names are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " + c.system);
        // All three resets are needed for a case to act as a first run; without the last one, the
        // language settled by the previous case would still be in force.
        StoredSettings::DeleteAll();
        UI::Localization::Reset();
        LocalizationControl::Reset();
        if (c.stored)
            StoredSettings::SetString("Language", c.stored);
        Application::SetSystemLanguage(c.system);
        // Nothing initialises the control explicitly here: asking for the language does it, which
        // the two checks around the call show.
        EXPECT_FALSE(LocalizationControl::IsInitialized());
        EXPECT_EQ(LocalizationControl::GetLanguage(), c.language);
        EXPECT_TRUE(LocalizationControl::IsInitialized());
        EXPECT_EQ(StoredSettings::GetString("Language"), c.storedAfter);
    }
}

TEST_F(LanguageTest, InitialisesOnceOnly)
{
    Application::SetSystemLanguage("Spanish");
    LocalizationControl::Intialize();
    // Both sources change between the two calls, so a second initialisation that did any work
    // would give Italian or Korean instead of Spanish.
    StoredSettings::SetString("Language", "Italian");
    Application::SetSystemLanguage("Korean");
    LocalizationControl::Intialize();
    EXPECT_EQ(LocalizationControl::GetLanguage(), "Spanish");
}

TEST_F(LanguageTest, SetLanguageTellsListenersEvenWhenUnchanged)
{
    std::vector<std::string> told;
    // The vector's address serves as the subscriber key. The handler holds a reference to the
    // vector, so it has to be unsubscribed before the vector goes out of scope.
    LocalizationControl::OnLanguageChanged.Subscribe(&told, [&](const std::string& l) { told.push_back(l); });
    LocalizationControl::SetLanguage(SupportedLanguages::Japanese);
    LocalizationControl::SetLanguage(SupportedLanguages::Japanese);
    LocalizationControl::OnLanguageChanged.Unsubscribe(&told);
    EXPECT_EQ(told, (std::vector<std::string>{"Japanese", "Japanese"}));
    EXPECT_EQ(StoredSettings::GetString("Language"), "Japanese");
    EXPECT_EQ(UI::Localization::Get("Race_Entry_Free"), "Free") << "untranslated texts fall back";
    LocalizationControl::SetLanguage(SupportedLanguages::French);
    EXPECT_EQ(UI::Localization::Get("Race_Entry_Free"), "Gratuit");
}

TEST_F(LanguageTest, EnglishAndMetricByLanguage)
{
    for (SupportedLanguages l : AllSupportedLanguages()) {
        LocalizationControl::SetLanguage(l);
        const std::string name(ToString(l));
        SCOPED_TRACE(name);
        // Being English and being metric are separate questions: Aussie counts as English yet is
        // metric, and EnglishUS is the one language that is not metric.
        EXPECT_EQ(LocalizationHelper::IsCurrentLanguageEnglish(),
                  name == "English" || name == "EnglishUS" || name == "Aussie");
        EXPECT_EQ(LocalizationControl::IsMetric(), name != "EnglishUS");
        EXPECT_TRUE(LocalizationControl::IsLanguageAvailable(name));
        EXPECT_EQ(ParseSupportedLanguage(name), l);
    }
    EXPECT_FALSE(LocalizationControl::IsLanguageAvailable("english"));
    EXPECT_FALSE(LocalizationControl::IsLanguageAvailable(""));
    // Pins the size of the list and Aussie's numeric value, so a language added to the list, or an
    // enumerator placed before Aussie, fails here.
    EXPECT_EQ(AllSupportedLanguages().size(), 14u);
    EXPECT_EQ(static_cast<int>(SupportedLanguages::Aussie), 13);
}

TEST_F(LanguageTest, EnglishOnlyObjectFollowsTheLanguage)
{
    // The component switches off its own object, and the next change must switch it on again, so
    // its subscription has to last while the object is inactive.
    LocalizationControl::SetLanguage(SupportedLanguages::German);
    auto object = SceneObject::Create("EnglishOnly", root.get());
    object->AddComponent<HideWhenNonEnglish>();
    EXPECT_FALSE(object->ActiveSelf());
    LocalizationControl::SetLanguage(SupportedLanguages::EnglishUS);
    EXPECT_TRUE(object->ActiveSelf());
    LocalizationControl::SetLanguage(SupportedLanguages::Russian);
    EXPECT_FALSE(object->ActiveSelf());
    SceneObject::DestroyImmediate(object.get());
    LocalizationControl::SetLanguage(SupportedLanguages::English); // no call into the destroyed object
}

TEST_F(LanguageTest, LanguageButtonShowsTheChoiceAndChoosesOnPress)
{
    LocalizationControl::SetLanguage(SupportedLanguages::English);
    auto* frenchWidget = AddWidget("French", 200, 300);
    frenchWidget->Object().SetActive(false); // the language is scene data, set before creation
    frenchWidget->Object().AddComponent<SetLanguage>()->Language = SupportedLanguages::French;
    frenchWidget->Object().SetActive(true);
    auto* englishWidget = AddWidget("English", 600, 300);
    // Language keeps its default here, which the alphas below show to be English, so this button
    // can be added to an active object.
    englishWidget->Object().AddComponent<SetLanguage>();
    EXPECT_FLOAT_EQ(frenchWidget->Alpha(), 0.4f);
    EXPECT_FLOAT_EQ(englishWidget->Alpha(), 1.0f);

    LogCapture log;
    Tap(frenchWidget->Object());
    EXPECT_EQ(LocalizationControl::GetLanguage(), "French");
    EXPECT_TRUE(log.Contains("Language set to French"));
    Frame(4); // the fades take 0.25 s
    EXPECT_FLOAT_EQ(frenchWidget->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(englishWidget->Alpha(), 0.4f);
}

TEST_F(LanguageTest, PlainLabelsFollowTheTable)
{
    LocalizationControl::SetLanguage(SupportedLanguages::English);
    auto object = SceneObject::Create("Free", root.get());
    auto* label = object->AddComponent<UI::Label>().get();
    label->SetText("placeholder");
    auto* text = object->AddComponent<UILocalizeText>().get();
    text->key = "Race_Entry_Free";
    EXPECT_EQ(label->Text(), "placeholder") << "filled at start";
    Frame();
    EXPECT_EQ(label->Text(), "Free");
    // From here on the label changes inside SetLanguage, with no frame run in between.
    LocalizationControl::SetLanguage(SupportedLanguages::German);
    EXPECT_EQ(label->Text(), "Gratis");

    // A missing key or empty key leaves the label alone.
    text->key = "No_Such_Key";
    // French has a text for the old key, so "Gratis" staying shows that the new key was looked up,
    // not found, and left the label as it was.
    LocalizationControl::SetLanguage(SupportedLanguages::French);
    EXPECT_EQ(label->Text(), "Gratis");
    text->key.clear();
    // Switching the object off and on makes the component act again, this time with an empty key.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(label->Text(), "Gratis");
}

TEST_F(LanguageTest, ForcedCapitals)
{
    LocalizationControl::SetLanguage(SupportedLanguages::French);
    auto object = SceneObject::Create("Caps", root.get());
    // Kept inactive until label, localisation and capitals are all in place; the first text shown
    // is then already in capitals, with no frame run.
    object->SetActive(false);
    auto* label = object->AddComponent<UI::Label>().get();
    object->AddComponent<UI::LocalizedLabel>()->key = "AccountLinking_Status_Linked";
    object->AddComponent<ForceCapsForUILocalize>();
    object->SetActive(true);
    EXPECT_EQ(label->Text(), "LIÉ");

    struct Case {
        const char* in;
        const char* out;
    };
    // Letters with a one-letter capital change, including accented, Cyrillic, Greek and full-width
    // ones; final sigma gives the ordinary capital sigma. The sharp s and Japanese characters
    // stay, and a byte that is not valid UTF-8 passes through. The literals "a\xff" and "b" are
    // split because b is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"straße", "STRAßE"}, {"çà ÿ", "ÇÀ Ÿ"}, {"łódź", "ŁÓDŹ"}, {"привет ёж", "ПРИВЕТ ЁЖ"},
        {"σοφός", "ΣΟΦΌΣ"},   {"ｖｅｖ", "ＶＥＶ"}, {"日本 ok", "日本 OK"}, {"a\xff" "b", "A\xff" "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUpperText(c.in), c.out) << c.in;
}

TEST_F(LanguageTest, LabelWidthLimitOnNarrowScreensOnly)
{
    struct Case {
        int screenW, screenH, labelWidth;
        UI::Overflow expected;
    };
    // The limit is inclusive: with maxWidth 300, a label 300 wide shrinks its content while one of
    // 299 resizes freely.
    const Case cases[] = {
        {1024, 768, 100, UI::Overflow::ResizeFreely}, // 1.33: narrow
        {1024, 768, 300, UI::Overflow::ShrinkContent},
        {1024, 768, 299, UI::Overflow::ResizeFreely},
        {1920, 1080, 500, UI::Overflow::ClampContent}, // wide: untouched
    };
    for (const Case& c : cases) {
        Application::SetScreenSize(c.screenW, c.screenH);
        auto object = SceneObject::Create("Limited", root.get());
        object->SetActive(false);
        auto* label = object->AddComponent<UI::Label>().get();
        // No narrow case ends in ClampContent, so finding it afterwards means the limiter left the
        // label alone. It and the width are set while the object is inactive, before the limiter
        // can act.
        label->SetOverflow(UI::Overflow::ClampContent);
        label->SetWidth(c.labelWidth);
        object->AddComponent<LabelWidthLimiter>()->maxWidth = 300;
        object->SetActive(true);
        Frame();
        EXPECT_EQ(label->GetOverflow(), c.expected) << c.screenW << "x" << c.screenH << " width " << c.labelWidth;
        SceneObject::DestroyImmediate(object.get());
    }
}

} // namespace

namespace {

TEST_F(LanguageTest, HelpersWithoutTheirLabelWarnAndSwitchOff)
{
    LogCapture log;
    auto a = SceneObject::Create("NoPlainLabel", root.get());
    auto* text = a->AddComponent<UILocalizeText>().get();
    // The key is a real one, so the missing label is the only reason left for this component to
    // warn.
    text->key = "Race_Entry_Free";
    auto b = SceneObject::Create("NoLocalisedLabel", root.get());
    auto* caps = b->AddComponent<ForceCapsForUILocalize>().get();
    auto c = SceneObject::Create("NoLimitedLabel", root.get());
    auto* limiter = c->AddComponent<LabelWidthLimiter>().get();
    Frame();
    // Each warning must carry the name of its object, which is how a maintainer finds the
    // misplaced component in a scene.
    for (const char* name : {"NoPlainLabel", "NoLocalisedLabel", "NoLimitedLabel"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, name)) << name;
    EXPECT_FALSE(text->Enabled());
    EXPECT_FALSE(caps->Enabled());
    EXPECT_FALSE(limiter->Enabled());
}

} // namespace
