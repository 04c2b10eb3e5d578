/*
 * Checks part colours, copies, the tuning byte record and plate storage, with most weight on who
 * owns an object and what damaged input yields. The part tests find names and default colours
 * through the catalogue of a ProfileTestEnvironment, which each test sets up anew and may alter.
 * Colour and tuning tests need no environment. Pointer comparisons show whether an object is
 * shared, and value comparisons show whether its content was kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ProfileTestSupport.h"
#include "profile/PlayerProfile.h"

namespace {

TEST(ColorProfile, DefaultsComparisonAndHsv) {
    ColorProfile a, b;
    EXPECT_EQ(a.Finish, FinishType::Gloss);
    EXPECT_EQ(a.ChannelA, (HSBColor{0, 0, 1, 1}));
    EXPECT_TRUE(a.SameAsOtherProfile(b));
    b.Finish = FinishType::Matte;
    EXPECT_FALSE(a.SameAsOtherProfile(b));
    b = a;
    // The default saturation is 0, so even a difference this small must count: colours are
    // compared exactly, unlike the tuning values further down.
    b.ChannelA.s = 1e-7f;
    EXPECT_FALSE(a.SameAsOtherProfile(b));
    auto copy = b.Clone();
    EXPECT_TRUE(copy->SameAsOtherProfile(b));

    // Hue is a fraction of a full turn, so green is 1/3. For 0.5, 0.25, 0.5 the brightness is the
    // maximum 0.5, the saturation is (0.5 - 0.25) / 0.5 = 0.5 and the hue is 5/6. Black and white
    // have no spread between channels and must give hue 0 instead of a division by zero.
    struct Case {
        float r, g, bl;
        HSBColor hsb;
    } cases[] = {
        {0, 0, 0, {0, 0, 0, 0.5f}},          {1, 1, 1, {0, 0, 1, 0.5f}},
        {1, 0, 0, {0, 1, 1, 0.5f}},          {0, 1, 0, {1.0f / 3, 1, 1, 0.5f}},
        {0, 0, 1, {2.0f / 3, 1, 1, 0.5f}},   {0.5f, 0.25f, 0.5f, {5.0f / 6, 0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        HSBColor hsb = HSBColor::FromRGB(c.r, c.g, c.bl, 0.5f);
        EXPECT_NEAR(hsb.h, c.hsb.h, 1e-6f) << c.r << c.g << c.bl;
        EXPECT_NEAR(hsb.s, c.hsb.s, 1e-6f);
        EXPECT_NEAR(hsb.b, c.hsb.b, 1e-6f);
        EXPECT_EQ(hsb.a, 0.5f);
        float r, g, bl;
        hsb.ToRGB(r, g, bl);
        EXPECT_NEAR(r, c.r, 1e-6f);
        EXPECT_NEAR(g, c.g, 1e-6f);
        EXPECT_NEAR(bl, c.bl, 1e-6f);
    }
}

TEST(ColorProfile, AHueReadAsNaNOrInfinityStillGivesChannels) {
    for (float hue : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        HSBColor hsb{hue, 0.5f, 0.5f, 1.0f};
        // Preset to -1 so that a channel left unwritten would be noticed.
        float r = -1, g = -1, bl = -1;
        hsb.ToRGB(r, g, bl);
        // Only blue depends on the unusable hue. Red equals the brightness, and green is 0.5 * (1
        // - 0.5) = 0.25.
        EXPECT_EQ(r, 0.5f) << hue;
        EXPECT_EQ(g, 0.25f) << hue;
        EXPECT_TRUE(std::isnan(bl)) << hue;
    }
}

TEST(PartProfiles, PaintablePartsCopyTheirDefaultColourOnFirstAsk) {
    ProfileTestEnvironment env;
    auto& rubber = env.Catalogue().rubbers["02_Sport"];
    TireProfile sport;
    sport.Set_strTireName("02_Sport");
    // The first request stores a copy in the part and returns that same object, so painting this
    // tyre cannot recolour others that use the same default.
    auto colour = sport.GetColorProfile();
    ASSERT_TRUE(colour);
    EXPECT_EQ(sport.Internals->ColorProfile, colour);
    EXPECT_NE(colour, rubber.DefaultColorProfile);
    colour->ChannelA.h = 0.9f;
    EXPECT_NE(rubber.DefaultColorProfile->ChannelA.h, 0.9f) << "the catalogue default is untouched";

    TireProfile retread;
    retread.Set_strTireName("01_ReTread");
    // For an unpaintable tyre the catalogue's own colour object is returned, not a copy, and the
    // part stores nothing.
    EXPECT_EQ(retread.GetColorProfile(), env.Catalogue().rubbers["01_ReTread"].DefaultColorProfile);
    EXPECT_FALSE(retread.Internals->ColorProfile);
    auto chosen = std::make_shared<ColorProfile>();
    retread.SetColorProfile(chosen);
    EXPECT_FALSE(retread.Internals->ColorProfile) << "an unpaintable tyre keeps no colour";
    retread.SetColorProfile(chosen, true);
    EXPECT_EQ(retread.Internals->ColorProfile, chosen) << "the skip flag stores without asking";

    AlloyProfile rim("Alloy_07");
    rim.SetColorProfile(chosen);
    EXPECT_EQ(rim.GetColorProfile(), chosen);
    EXPECT_EQ(rim._strAlloyName(), "Alloy_07");
    AlloyProfile unknownRim;
    EXPECT_EQ(unknownRim._strAlloyName(), "");

    SkinProfile skin;
    Platform::LogCapture log;
    EXPECT_EQ(skin._strSkinName(), "");
    EXPECT_TRUE(log.Contains("Couldn't find skin with id -1"));
    EXPECT_FALSE(skin.GetColorProfile());
    skin.Set_strSkinName("03_Hatch_Red");
    // Changed only after the skin has a valid name and a paintable entry, so this flag alone
    // explains the missing colour.
    env.Catalogue().skins["03_Hatch_Red"].IsCarAssetSkin = false;
    EXPECT_FALSE(skin.GetColorProfile()) << "the asset must be a car skin";
}

TEST(PartProfiles, Copies) {
    ProfileTestEnvironment env;
    SkinProfile skin;
    skin.Set_strSkinName("03_Hatch_Red");
    skin.burnValue = 0.7f;
    skin.Internals->ColorProfile = std::make_shared<ColorProfile>(FinishType::Chrome, HSBColor{0.5f, 0.5f, 0.5f, 1});
    auto skinCopy = skin.Clone();
    // A clone keeps the skin id and gets its own colour object with equal content, but the burn
    // value starts again at 0.
    EXPECT_EQ(skinCopy->burnValue, 0.0f);
    EXPECT_EQ(skinCopy->TargetSkinFactoryID, 101);
    EXPECT_NE(skinCopy->Internals->ColorProfile, skin.Internals->ColorProfile);
    EXPECT_EQ(*skinCopy->Internals->ColorProfile, *skin.Internals->ColorProfile);

    EngineProfile engine("03_Hatch_Turbo", 0.5f, true);
    EXPECT_EQ(*engine.Clone(), engine);
    TireProfile tyre;
    tyre.Set_strTireName("02_Sport");
    tyre._fTireWear = 0.3f;
    EXPECT_EQ(*tyre.Clone(), tyre);
    // This tyre is paintable, yet copying it must not trigger the first-request copy of the
    // default colour.
    EXPECT_FALSE(tyre.Clone()->Internals->ColorProfile);
}

TEST(TuneData, ByteRecord) {
    CarProfileTuneData fresh;
    const std::vector<uint8_t> bytes = fresh.Serialize();
    // Four floats fill bytes 0 to 15, a flag is at 16, seven floats start at 17 and the last flag
    // is at 45: 16 + 1 + 28 + 1 = 46.
    ASSERT_EQ(bytes.size(), 46u);
    auto floatAt = [&](size_t offset) {
        float f;
        // Offsets from 17 on are not multiples of 4, so the bytes are copied out instead of being
        // read through a float pointer.
        std::memcpy(&f, &bytes[offset], 4); // the tests run on little-endian machines
        return f;
    };
    const float expected[] = {0.5f, 0.5f, 0.5f, 0.5f};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(floatAt(4 * i), expected[i]);
    EXPECT_EQ(bytes[16], 0);
    EXPECT_EQ(floatAt(17), 1.0f);
    for (size_t offset : {21, 25, 29, 33, 37}) EXPECT_EQ(floatAt(offset), 0.5f) << offset;
    EXPECT_EQ(floatAt(41), 0.0f);
    EXPECT_EQ(bytes[45], 0);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[3], 0x3F) << "little-endian 0.5 ends in 3F";

    CarProfileTuneData tuned;
    tuned.SuspensionHeight = 0.1f;
    tuned.RevLimiter = true;
    tuned.Tubbing = 0.9f;
    tuned.ManualTransmission = true;
    std::vector<uint8_t> record = tuned.Serialize();
    EXPECT_EQ(*CarProfileTuneData::Deserialize(record), tuned);
    record.push_back(0xAB);
    EXPECT_EQ(*CarProfileTuneData::Deserialize(record), tuned) << "bytes after the 46th are ignored";
    // One byte short is enough to discard the whole record; the fields that were complete are not
    // kept either.
    record.resize(45);
    EXPECT_EQ(*CarProfileTuneData::Deserialize(record), CarProfileTuneData{}) << "short input gives the defaults";
    EXPECT_EQ(*CarProfileTuneData::Deserialize({}), CarProfileTuneData{});
    std::vector<uint8_t> twos = fresh.Serialize();
    // Any nonzero byte counts as true when read, not only 1.
    twos[16] = 2;
    twos[45] = 0xFF;
    auto read = CarProfileTuneData::Deserialize(twos);
    EXPECT_TRUE(read->RevLimiter);
    EXPECT_TRUE(read->ManualTransmission);
}

TEST(TuneData, ApproximateSameness) {
    CarProfileTuneData a, b;
    // Differs from the default by about 1e-7 and passes, while 0.5001 does not. The tolerance is
    // for floats only; a changed flag always makes the data differ.
    b.Camber = 0.5000001f;
    EXPECT_TRUE(a.IsSameAs(b));
    b.Camber = 0.5001f;
    EXPECT_FALSE(a.IsSameAs(b));
    b = a;
    b.RevLimiter = true;
    EXPECT_FALSE(a.IsSameAs(b));
    EXPECT_EQ(*a.Clone(), a);
}

TEST(PlateStorage, SlotsIdsAndFallback) {
    ProfileTestEnvironment env;
    auto manager = std::make_shared<CustomPlateInfo>();
    manager->PrimaryText = "HOUSE";
    // The hook hands out the manager's own plate, so the storage must copy it; otherwise editing
    // slot 0 would change the house plate itself.
    ProfileServices::Hooks().defaultPlate = [&] { return manager; };
    int captures = 0;
    ProfileServices::Hooks().requestPlateCapture = [&] { ++captures; };

    PlayerPlateStorage storage;
    storage.OnLoad();
    ASSERT_EQ(storage.m_plates.size(), 1u);
    EXPECT_EQ(storage.Default()->ID, 0);
    EXPECT_TRUE(storage.Default()->IsDefault);
    EXPECT_EQ(storage.Default()->PrimaryText, "HOUSE");
    EXPECT_NE(storage.Default(), manager);
    EXPECT_EQ(captures, 1);

    storage.m_plates[0]->PrimaryText = "EDITED";
    // Text and id are both altered to show that syncing restores the first and leaves the second
    // alone.
    storage.m_plates[0]->ID = 77;
    // The slot count excludes the house plate, so 2 slots give 3 plates.
    storage.PlateSlots = 2;
    storage.SyncPlates();
    ASSERT_EQ(storage.m_plates.size(), 3u);
    EXPECT_EQ(storage.m_plates[0]->ID, 77) << "slot 0 keeps its id";
    EXPECT_EQ(storage.m_plates[0]->PrimaryText, "HOUSE") << "slot 0 goes back to the house plate";
    EXPECT_NE(storage.m_plates[1]->ID, storage.m_plates[2]->ID);
    EXPECT_FALSE(storage.m_plates[1]->IsDefault);

    EXPECT_EQ(storage.GetPlate(storage.m_plates[2]->ID), storage.m_plates[2]);
    // An unknown id falls back to slot 0 instead of null.
    EXPECT_EQ(storage.GetPlate(123456), storage.m_plates[0]);

    storage.PlateSlots = 2000000000;
    storage.SyncPlates();
    // The limit of 257 is 256 slots plus the house plate.
    EXPECT_LE(storage.m_plates.size(), 257u) << "a stored slot count is not followed past the cap";

    PlayerPlateStorage empty;
    Platform::LogCapture log;
    // OnLoad was not called on this storage, so the lookup itself has to create the default plate
    // before it can fall back to it.
    auto plate = empty.GetPlate(5);
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->IsDefault);
    EXPECT_EQ(empty.m_plates.size(), 1u);
    EXPECT_TRUE(log.Contains("[custom plates] m_plates not initialised"));
}

} // namespace
