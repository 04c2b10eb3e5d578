/*
 * Drives the static Localization functions through their table, the current language and a label
 * that follows both. The chosen language is kept in StoredSettings, which outlives
 * Localization::Reset, so the fixture clears that key on both sides of a test. The first test
 * reads the default table; the others swap in a small one with LoadCsv.
 */
#include "UiScene.h"

#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class LocalizationTest : public UiScene {
protected:
    // Runs after the UiScene constructor, which has already called Localization::Reset. A language
    // left in the settings would otherwise be picked up by the next table, as the reload further
    // down shows.
    LocalizationTest() { StoredSettings::DeleteKey(Localization::kLanguageKey); }
    ~LocalizationTest() override
    {
        StoredSettings::DeleteKey(Localization::kLanguageKey);
        Localization::Reset();
    }
};

TEST_F(LocalizationTest, TheShippedTableLoadsWithEveryLanguage)
{
    EXPECT_EQ(Localization::Language(), "English");
    auto langs = Localization::KnownLanguages();
    EXPECT_EQ(langs.size(), 14u);
    EXPECT_EQ(Localization::Get("Race_Entry_Free"), "Free");
    EXPECT_EQ(Localization::Get("Positive_Feedback_07"), "Clean!");
    Localization::SetLanguage("German");
    EXPECT_EQ(Localization::Get("Race_Entry_Free"), "Gratis");
    EXPECT_EQ(Localization::Get("Credit_Pack"), "Credit pack") << "untranslated: the first language";
}

TEST_F(LocalizationTest, LanguageIsStoredAndRaisesRelocalise)
{
    ASSERT_TRUE(Localization::LoadCsv("KEY,English,French\nHello,Hello,Bonjour\n"));
    int raised = 0;
    // The address of the counter identifies the subscription, and Unsubscribe takes the same
    // pointer. It has to be removed before the test ends, since the lambda refers to a local.
    Localization::OnLocalize().Subscribe(&raised, [&] { ++raised; });
    Localization::SetLanguage("French");
    EXPECT_EQ(StoredSettings::GetString("Language"), "French");
    EXPECT_EQ(Localization::Get("Hello"), "Bonjour");
    Localization::SetLanguage("French");
    EXPECT_EQ(raised, 2) << "setting the current language still relocalises";
    Localization::OnLocalize().Unsubscribe(&raised);

    // A later run picks the stored language up again.
    Localization::Reset();
    ASSERT_TRUE(Localization::LoadCsv("KEY,English,French\nHello,Hello,Bonjour\n"));
    EXPECT_EQ(Localization::Language(), "French");
    // A stored language the table does not know falls back to the first one.
    StoredSettings::SetString("Language", "Klingon");
    Localization::Reset();
    ASSERT_TRUE(Localization::LoadCsv("KEY,English,French\nHello,Hello,Bonjour\n"));
    EXPECT_EQ(Localization::Language(), "English");
}

TEST_F(LocalizationTest, MissingKeysGiveEmptyTextAndOneWarning)
{
    ASSERT_TRUE(Localization::LoadCsv("KEY,English\nA,a\n"));
    LogCapture log;
    EXPECT_EQ(Localization::Get("Nope"), "");
    EXPECT_EQ(Localization::Get("Nope"), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(Localization::LoadCsv("not a table"));
    EXPECT_EQ(Localization::Get("A"), "a") << "a bad table leaves the old one";
}

TEST_F(LocalizationTest, LocalizedLabelsFollowLanguageAndTableChanges)
{
    ASSERT_TRUE(Localization::LoadCsv("KEY,English,French\nTitle,Garage,Garage FR\nEmpty,,\n"));
    Label* label = AddWidget<Label>("Title", 0, 0, 200, 30, 0, nullptr, false);
    label->SetText("placeholder");
    auto* loc = label->Object().AddComponent<LocalizedLabel>().get();
    loc->key = "Title";
    // The key is set after the component was added, so the first text needs this call; the later
    // ones arrive through SetLanguage or the enable.
    loc->Localize();
    EXPECT_EQ(label->Text(), "Garage");
    Localization::SetLanguage("French");
    EXPECT_EQ(label->Text(), "Garage FR");
    label->Object().SetActive(false);
    Localization::SetLanguage("English");
    EXPECT_EQ(label->Text(), "Garage FR") << "inactive labels wait";
    label->Object().SetActive(true);
    EXPECT_EQ(label->Text(), "Garage") << "and catch up when enabled";
    // A known key whose cells are blank in both languages, unlike a key the table lacks.
    loc->key = "Empty";
    loc->Localize();
    EXPECT_EQ(label->Text(), "Garage") << "an empty text leaves the label alone";
}

} // namespace
