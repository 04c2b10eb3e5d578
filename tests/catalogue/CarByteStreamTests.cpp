/*
 * Checks the byte stream that carries a car and the plate record nested in it: exact layout, round
 * trip, short and damaged input, refusals when writing, and rounding of values. The fixture fixes
 * the taxi's values, so offsets can be worked out by hand. The stream holds the name and ids,
 * smoke colour, rims, tune record, plate record, skin, engine level and tyre wear, in that order.
 * Tests write the taxi, cut or change the bytes, and read them back.
 */
#include <cstring>

#include "ContentFixture.h"
#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/PlayerPlateStorage.h"

namespace {

// The taxi of a fresh profile, named "Cab", with a known paint and tyre wear.
class CarStreamTest : public ContentTest {
protected:
    // These values are expected byte for byte further down, so changing one here means changing
    // the expected stream too.
    void SetUp() override {
        ContentTest::SetUp();
        taxi = profile->_crpCarProfile[0];
        taxi->_strGivenCarName = "Cab";
        taxi->_fCarReputation = 12.5f;
        auto skin = taxi->GetSkinProfile("15_Taxi_01_Stock");
        ASSERT_TRUE(skin);
        skin->Internals->ColorProfile = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0, 1, 1, 1});
        skin->burnValue = 0.25f;
        taxi->GetActiveTireProfile()->_fTireWear = 0.5f;
        taxi->SetEngineUpgradeLevel(1.0f);
    }

    // Appends v with its lowest byte first, whatever the machine's own order: 1501 is 0x05DD and
    // becomes DD 05 00 00.
    static void Le(std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    static void LeFloat(std::vector<uint8_t>& out, float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        Le(out, v);
    }

    std::shared_ptr<CarProfile> taxi;
};

TEST_F(CarStreamTest, AKnownCarGivesItsExactBytes) {
    auto bytes = taxi->GetByteStreamProfile();
    ASSERT_TRUE(bytes);
    std::vector<uint8_t> expected = {3, 'C', 'a', 'b'};
    LeFloat(expected, 12.5f);
    // The ids stand in the order car, skin, front rim, tyre and engine; the rear rim's id follows
    // later with its colour.
    for (uint32_t id : {15u, 150u, 41u, 1u, 1501u}) Le(expected, id);
    expected.insert(expected.end(), {217, 217, 217});   // the retread's light grey smoke, 0.85 x 255 = 216.75
    expected.insert(expected.end(), {191, 191, 191}); // the steel rim's 0.75 grey, matte
    Le(expected, 1);
    Le(expected, 41); // one rim on both axles: the front rim's id
    expected.insert(expected.end(), {191, 191, 191});
    Le(expected, 1);
    const auto tune = CarProfileTuneData().Serialize();
    Le(expected, 46);
    expected.insert(expected.end(), tune.begin(), tune.end());
    // The 39 bytes are two four-byte numbers (8), two texts with a count byte each (7 + 8), two
    // colour channels (6), a four-byte -1 and two more channels (6). The length written in front
    // is not part of the 39.
    Le(expected, 39); // the default plate record
    Le(expected, 0);
    Le(expected, 0xFFFFFFFFu);
    expected.push_back(6);
    expected.insert(expected.end(), {'V', 'E', 'L', 'K', 'O', 'R', 7, 'V', 'E', 'V', 'O', 'Z', 'E', 'R'});
    expected.insert(expected.end(), {255, 255, 255, 255, 255, 255});
    Le(expected, 0xFFFFFFFFu);
    expected.insert(expected.end(), {255, 255, 255, 255, 255, 255});
    expected.insert(expected.end(), {255, 0, 0}); // the skin's red, gloss
    Le(expected, 0);
    LeFloat(expected, 0.25f);
    LeFloat(expected, 1.0f);
    LeFloat(expected, 0.5f);
    // The fixed part of a stream is 119 bytes; the characters of the name and the plate record
    // come on top.
    EXPECT_EQ(bytes->size(), 119u + 3u + 39u);
    EXPECT_EQ(*bytes, expected);
    EXPECT_EQ(taxi->EquippedRearAlloyFactoryID, 41) << "the rear id is written back to the profile";
}

TEST_F(CarStreamTest, ARoundTripKeepsTheCar) {
    taxi->SetTuneData([] {
        CarProfileTuneData t;
        t.Camber = 0.8f;
        t.ManualTransmission = true;
        return t;
    }());
    auto bytes = taxi->GetByteStreamProfile();
    ASSERT_TRUE(bytes);
    std::shared_ptr<CarProfile> out;
    auto car = CarProfile::GetCarProfileFromStream(*bytes, &out);
    ASSERT_TRUE(car);
    EXPECT_EQ(out, car);
    EXPECT_EQ(car->_strGivenCarName, "Cab");
    EXPECT_EQ(car->_fCarReputation, 12.5f);
    EXPECT_EQ(car->TargetCarFactoryID, 15);
    EXPECT_EQ(car->EquippedSkinFactoryID, 150);
    EXPECT_EQ(car->EquippedEngineFactoryID, 1501);
    EXPECT_EQ(car->EquippedRearAlloyFactoryID, 41);
    EXPECT_EQ(car->AlloyProfiles.size(), 1u) << "one rim profile for both axles";
    EXPECT_EQ(car->AlloyProfiles.at(41)->Internals->ColorProfile->Finish, FinishType::Matte);
    EXPECT_TRUE(car->TuneData->IsSameAs(*taxi->TuneData));
    ASSERT_TRUE(car->m_overridePlate);
    EXPECT_EQ(car->m_overridePlate->PrimaryText, "VELKOR");
    ASSERT_TRUE(car->MultiplayerSkinProfile);
    EXPECT_EQ(car->MultiplayerSkinProfile->burnValue, 0.25f);
    EXPECT_EQ(car->GetEngineUpgradeLevel(), 1.0f);
    EXPECT_EQ(car->GetTireWear(), 0.5f);
    // The stream carries neither the profile's car id nor its stored plate id, so both take their
    // defaults and the plate travels as an override.
    EXPECT_EQ(car->UniqueID, -1);
    EXPECT_EQ(car->CustomPlateID, 0);
    float r, g, b;
    car->MultiplayerSkinProfile->Internals->ColorProfile->ChannelA.ToRGB(r, g, b);
    // Colour channels travel as single bytes, so a value can be off by up to one step of 1/255.
    // Alpha is not sent and comes back as 1.
    EXPECT_NEAR(r, 1.0f, 1.0f / 255);
    EXPECT_NEAR(g, 0.0f, 1.0f / 255);
    EXPECT_EQ(car->MultiplayerSkinProfile->Internals->ColorProfile->ChannelA.a, 1.0f);
}

TEST_F(CarStreamTest, ShortStreamsTakeEachMissingGroupsDefaults) {
    auto bytes = taxi->GetByteStreamProfile();
    ASSERT_TRUE(bytes);
    // The head is 28 bytes: the name with its count (4), the reputation (4) and five ids (20). The
    // second cut drops just the last four bytes, the tyre wear.
    const size_t head = 4 + 4 + 20;
    const size_t afterEngine = bytes->size() - 4;
    {
        // A stream that ends exactly between two groups is valid: the car is still built, and what
        // was not sent takes defaults.
        auto car = CarProfile::GetCarProfileFromStream(std::span(bytes->data(), head));
        ASSERT_TRUE(car);
        EXPECT_EQ(car->UniqueID, -1) << "not the fallback";
        auto tyre = car->TireProfiles.at(1);
        EXPECT_EQ(tyre->_fTireWear, 1.0f);
        EXPECT_FALSE(tyre->Internals->ColorProfile);
        EXPECT_TRUE(car->HasSkin("15_Taxi_01_Stock"));
        EXPECT_EQ(car->EquippedRearAlloyFactoryID, -1);
        EXPECT_EQ(car->AlloyProfiles.at(41)->Internals->ColorProfile->Finish, FinishType::Matte) << "the catalogue's colour";
        EXPECT_FALSE(car->TuneData);
        EXPECT_FALSE(car->m_overridePlate);
        EXPECT_FALSE(car->MultiplayerSkinProfile);
        EXPECT_TRUE(car->EngineProfiles.empty());
    }
    {
        auto car = CarProfile::GetCarProfileFromStream(std::span(bytes->data(), afterEngine));
        ASSERT_TRUE(car);
        EXPECT_TRUE(car->EngineProfiles.empty()) << "the level read is dropped without group 7";
        EXPECT_EQ(car->TireProfiles.at(1)->_fTireWear, 1.0f);
        EXPECT_TRUE(car->TuneData);
    }
}

TEST_F(CarStreamTest, CutsInsideAGroupAndBadLengthsFailToTheOwnCarOfThatChassis) {
    auto bytes = taxi->GetByteStreamProfile();
    ASSERT_TRUE(bytes);
    // The tune record's length field starts at byte 49: head 28, smoke colour 3, then the rims
    // with 3 + 4 for the front and 4 + 3 + 4 for the rear.
    const size_t tuneLength = 28 + 3 + 18;
    auto withLength = [&](int32_t length) {
        auto copy = *bytes;
        std::memcpy(copy.data() + tuneLength, &length, 4);
        return copy;
    };
    // The first four inputs end inside a group. The last three keep their full size and carry a
    // wrong length, 47 being just one more than the record's 46 bytes.
    const std::vector<uint8_t> cuts[] = {
        std::vector<uint8_t>(bytes->begin(), bytes->begin() + 28 + 3 + 5), // inside the rims
        std::vector<uint8_t>(bytes->begin(), bytes->begin() + 10),         // inside the head
        std::vector<uint8_t>(bytes->begin(), bytes->end() - 2),            // inside the tyre wear
        std::vector<uint8_t>(bytes->begin(), bytes->begin() + tuneLength + 4 + 20), // inside the tune record
        withLength(0x7FFFFFFF),                                            // far beyond the bytes left
        withLength(-5),
        withLength(47), // over the tune record's size
    };
    for (const auto& cut : cuts) {
        Platform::LogCapture log;
        auto car = CarProfile::GetCarProfileFromStream(cut);
        EXPECT_TRUE(log.Contains("CarProfile Dereialized failed (bytes): ")) << cut.size();
        // Once the head is read the chassis id is known, and the player's own car of that chassis
        // is returned. The 10-byte cut ends inside the first id, so there the active car is the
        // fallback.
        const bool headRead = cut.size() >= 28;
        EXPECT_EQ(car, headRead ? taxi : profile->ActiveCarProfile()) << cut.size();
    }
    Platform::LogCapture log;
    EXPECT_EQ(CarProfile::GetCarProfileFromStream({}), profile->ActiveCarProfile());
    EXPECT_TRUE(log.Contains("CarProfile Dereialized failed (): no bytes"));
}

TEST_F(CarStreamTest, WritingRefusesLongNamesAndMissingParts) {
    Platform::LogCapture log;
    // The name's count is a single byte, so 255 characters still fit and 256 are refused rather
    // than cut short.
    taxi->_strGivenCarName = std::string(256, 'x');
    EXPECT_FALSE(taxi->GetByteStreamProfile());
    taxi->_strGivenCarName = std::string(255, 'x');
    EXPECT_EQ(taxi->GetByteStreamProfile()->size(), 119u + 255u + 39u);
    taxi->TuneData = nullptr;
    EXPECT_FALSE(taxi->GetByteStreamProfile());
    EXPECT_TRUE(log.Contains("error serializing the car the car has no tune data"));
}

TEST_F(CarStreamTest, ColourChannelsRoundHalfToEvenAndClamp) {
    struct Case {
        HSBColor colour;
        uint8_t r, g, b;
    } cases[] = {
        {{0, 0, 0.5f, 1}, 128, 128, 128}, // 127.5 rounds to the even 128
        {{0, 0, 1.5f, 1}, 255, 255, 255}, // above 1 is 1
        {{0, 0, -0.2f, 1}, 0, 0, 0},
        {{0, 1, 1, 1}, 255, 0, 0},
    };
    for (const auto& c : cases) {
        taxi->GetSkinProfile("15_Taxi_01_Stock")->Internals->ColorProfile = std::make_shared<ColorProfile>(FinishType::Gloss, c.colour);
        auto bytes = taxi->GetByteStreamProfile();
        ASSERT_TRUE(bytes);
        // Counted from the end: three floats (12), the skin's finish (4) and its three colour
        // bytes, whose first one is wanted here.
        const size_t skin = bytes->size() - 12 - 4 - 3;
        EXPECT_EQ((*bytes)[skin], c.r) << c.colour.b;
        EXPECT_EQ((*bytes)[skin + 1], c.g) << c.colour.b;
        EXPECT_EQ((*bytes)[skin + 2], c.b) << c.colour.b;
    }
}

TEST_F(CarStreamTest, TyreWearIsClampedOnReading) {
    auto bytes = taxi->GetByteStreamProfile();
    ASSERT_TRUE(bytes);
    // The tyre wear is the last float of the stream, so it can be overwritten in place.
    const float wear = 1.5f;
    std::memcpy(bytes->data() + bytes->size() - 4, &wear, 4);
    EXPECT_EQ(CarProfile::GetCarProfileFromStream(*bytes)->GetTireWear(), 1.0f);
}

TEST(PlateRecord, RoundTripAndCut) {
    Platform::Log::SetConsoleEnabled(false);
    CustomPlateInfo plate;
    plate.ID = 7;
    plate.BaseID = 3;
    plate.ShapeID = 2;
    plate.PrimaryText = std::string(200, 'A');
    plate.TrimColour = std::make_shared<ColorProfile>(FinishType::Chrome, HSBColor{0.5f, 1, 0.5f, 1});
    auto bytes = plate.Serialize();
    ASSERT_TRUE(bytes);
    // The count uses seven bits per byte, lowest first, with the top bit meaning that more follow.
    // 200 is 72 + 128, so the bytes are 0x48 with the top bit set, 0xC8, and then 1.
    EXPECT_EQ((*bytes)[8], 0xC8);
    EXPECT_EQ((*bytes)[9], 0x01) << "a 200-byte text has a two-byte count";
    auto back = CustomPlateInfo::Deserialize(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ID, 7);
    EXPECT_EQ(back->BaseID, 3);
    EXPECT_EQ(back->ShapeID, 2);
    EXPECT_EQ(back->PrimaryText, plate.PrimaryText);
    // The finish does not survive the record: chrome goes in and gloss comes out, while the hue
    // returns within rounding.
    EXPECT_EQ(back->TrimColour->Finish, FinishType::Gloss);
    EXPECT_NEAR(back->TrimColour->ChannelA.h, 0.5f, 0.01f);
    Platform::LogCapture log;
    EXPECT_FALSE(CustomPlateInfo::Deserialize(std::span(bytes->data(), 8 + 2 + 200)));
    EXPECT_TRUE(log.Contains("[CustomPlateInfo] deserialize failed with "));
}

} // namespace
