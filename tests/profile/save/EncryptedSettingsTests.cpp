/*
 * Checks the encrypted settings layer by layer. Cryptography turns text into Base64 cipher text,
 * PlayerPrefsEncrypted turns typed values into text and keeps their cipher text in StoredSettings,
 * and GameSettings reads the volumes and the player index on top of that. Tests often plant a raw
 * or properly encrypted text straight into StoredSettings and read it through an upper layer,
 * which tells a failed decryption from a failed parse or range check. The cipher pair is state
 * shared by the whole process, so the fixture sets it again around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "SaveTestFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "profile/save/Cryptography.h"
#include "profile/save/GameSettings.h"
#include "profile/save/PlayerPrefsEncrypted.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::StoredSettings;

namespace {

// The pair is reset in the destructor as well as the constructor because it outlives a single
// test. The destructor also runs after a failed ASSERT, so a test that leaves early does not hand
// its pair to the next one.
class EncryptedSettings : public ::testing::Test {
protected:
    EncryptedSettings()
    {
        Platform::Log::SetConsoleEnabled(false);
        Cryptography::UseDefault();
    }
    ~EncryptedSettings() override { Cryptography::UseDefault(); }
    SaveTest::DataFolder folder;
};

} // namespace

// Expected texts made outside the game: openssl enc -aes-256-cbc under the default pair over
// FF FE followed by the text in UTF-16LE.
TEST_F(EncryptedSettings, KnownTextsGiveExactBase64UnderTheDefaultPair)
{
    struct Case {
        const char* text;
        const char* cipher;
    };
    // Sizes follow from 2 bytes of FF FE, 2 bytes per UTF-16 unit and padding of at least one
    // byte. Six units make 14 bytes and fit one 16-byte block; seven make exactly 16, so the
    // padding needs a second block. The last row has 14 units, since the emoji takes a surrogate
    // pair: 30 bytes, two blocks.
    const Case cases[] = {
        {"", "DFstpX9BVku+ZCWy4GF7Kg=="},
        {"Hello!", "/ve8I/BIdJgzbU57lq+ZVQ=="},                     // 6 units: one block
        {"Hello!!", "3lGqtWINGic3BuoBHnhLwVmKbxoxlzXbdBJDFjT56OQ="}, // 7 units: two blocks
        {"0.8", "bX9BG2jdd0fZZDXZ3YlN0A=="},
        {"True", "EsefA1CkHoJ6AMxZSyGzdQ=="},
        {"Vevozer \xE2\x80\x93 \xC3\x9F\xE2\x82\xAC\xF0\x9F\x98\x80", "+3zdQCrU5QUr4hKFCzyN5uKh8Xwo5J6GDY3/w7AShSM="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cryptography::Encrypt(c.text), c.cipher) << c.text;
        EXPECT_EQ(Cryptography::Decrypt(c.cipher), c.text) << c.text;
    }
}

TEST_F(EncryptedSettings, CipherLengthFollowsTheTextLength)
{
    for (size_t n = 0; n < 40; ++n) {
        const std::string text(n, 'a');
        // Padding adds 1 to 16 bytes, hence the + 1 even after a full block: n = 7 gives 16 / 16 +
        // 1 = 2 blocks, 32 bytes. Base64 writes 4 characters per started group of 3 bytes, so
        // those become 4 * 11 = 44 characters.
        const size_t bytes = 16 * ((2 + 2 * n) / 16 + 1);
        EXPECT_EQ(Cryptography::Encrypt(text).size(), 4 * ((bytes + 2) / 3)) << n;
    }
}

TEST_F(EncryptedSettings, UndecryptableTextsLogAndGiveEmpty)
{
    const std::string valid = Cryptography::Encrypt("secret");
    std::string flipped = valid;
    flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
    // Five ways to fail: no text, characters outside Base64, valid Base64 of 3 bytes that is no
    // whole block, one altered character, and a cut tail. The cut takes the 24 characters of one
    // block down to 20, which is 15 bytes.
    for (const std::string& bad : {std::string(""), std::string("not base64!"), std::string("QUJD"), flipped,
                                   valid.substr(0, valid.size() - 4)}) {
        LogCapture log;
        // Starts non-empty so that the check below proves a failed TryDecrypt clears its output.
        std::string plain = "x";
        const bool ok = Cryptography::TryDecrypt(bad, plain);
        // A flipped byte may still unpad; it must then not give the original text back.
        if (ok) {
            EXPECT_NE(plain, "secret") << bad;
            continue;
        }
        EXPECT_EQ(plain, "") << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Encryption Read Failed")) << bad;
    }
}

TEST_F(EncryptedSettings, TheKeyIsASettingNotAConstant)
{
    const std::string underDefault = Cryptography::Encrypt("same text");
    ASSERT_TRUE(Cryptography::ConfigureHex(std::string(64, '1'), std::string(32, '2')));
    const std::string underOther = Cryptography::Encrypt("same text");
    EXPECT_NE(underOther, underDefault);
    EXPECT_EQ(Cryptography::Decrypt(underOther), "same text");
    LogCapture log;
    // The wrong pair may fail on the padding or unpad to garbage, so the test accepts either and
    // rules out just the original text.
    EXPECT_EQ(Cryptography::Decrypt(underDefault) == "same text", false);

    EXPECT_FALSE(Cryptography::ConfigureHex("12", std::string(32, '2')));
    EXPECT_FALSE(Cryptography::ConfigureHex(std::string(64, 'g'), std::string(32, '2')));
    EXPECT_EQ(Cryptography::Encrypt("same text"), underOther); // unchanged by the refusals
    Cryptography::UseDefault();
    EXPECT_EQ(Cryptography::Encrypt("same text"), underDefault);
}

TEST_F(EncryptedSettings, ThePairCanComeFromTheEnvironmentOrADataAsset)
{
    const std::string underDefault = Cryptography::Encrypt("same text");
    const std::string keyA(64, 'a'), ivA(32, 'b'), keyC(64, 'c'), ivC(32, 'd');
    ASSERT_TRUE(Cryptography::ConfigureHex(keyA, ivA));
    const std::string underA = Cryptography::Encrypt("same text");
    ASSERT_TRUE(Cryptography::ConfigureHex(keyC, ivC));
    const std::string underC = Cryptography::Encrypt("same text");

    const std::string assets = Platform::Resources::AssetsDirectory();
    // The local name hides the fixture's member, so this-> is needed; a bare folder here would
    // mean the string being initialised.
    const std::string folder = this->folder.Root() + "/assets";
    std::filesystem::create_directories(folder + "/Config");
    SaveTest::WriteRaw(folder + "/Config/SettingsCipher.json", R"({"key":")" + keyA + R"(","iv":")" + ivA + R"("})");
    Platform::Resources::SetAssetsDirectory(folder);
    // UseDefault does not simply mean the built-in pair: it looks at the environment, then at
    // Config/SettingsCipher.json under the assets directory, and takes the built-in pair when
    // neither gives a setting. Pair C was in force until here, so getting the text of pair A shows
    // that the asset was read.
    Cryptography::UseDefault();
    EXPECT_EQ(Cryptography::Encrypt("same text"), underA);

    ::setenv("VEVOZER_CIPHER_KEY", keyC.c_str(), 1); // the environment comes first
    ::setenv("VEVOZER_CIPHER_IV", ivC.c_str(), 1);
    Cryptography::UseDefault();
    EXPECT_EQ(Cryptography::Encrypt("same text"), underC);

    // A malformed setting is an error, never a quiet fall-back to the default pair: nothing is
    // encrypted, nothing decrypts, and no value is stored under a key nobody meant to use.
    const auto expectUnusable = [&](const char* why) {
        LogCapture log;
        Cryptography::UseDefault();
        EXPECT_FALSE(Cryptography::IsUsable()) << why;
        EXPECT_EQ(Cryptography::Encrypt("same text"), "") << why;
        std::string plain;
        EXPECT_FALSE(Cryptography::TryDecrypt(underDefault, plain)) << why;
        // In the first use of this check the asset still holds pair A, so underA would decrypt if
        // a malformed environment fell through to the asset.
        EXPECT_FALSE(Cryptography::TryDecrypt(underA, plain)) << why;
        PlayerPrefsEncrypted::SetInt("written under no key", 1);
        EXPECT_FALSE(StoredSettings::HasKey("written under no key")) << why;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "must give 64 and 32 hex digits")) << why;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not stored: it cannot be encrypted")) << why;
    };
    ::setenv("VEVOZER_CIPHER_IV", "short", 1);
    // The key variable is still well formed; one malformed half is enough to make the whole pair
    // unusable.
    expectUnusable("environment");
    ::unsetenv("VEVOZER_CIPHER_KEY");
    ::unsetenv("VEVOZER_CIPHER_IV");

    SaveTest::WriteRaw(folder + "/Config/SettingsCipher.json", R"({"key":"00"})");
    expectUnusable("data asset");
    // Configuring a pair in the executable mends it.
    Cryptography::Configure(Cryptography::DefaultKey(), Cryptography::DefaultVector());
    EXPECT_TRUE(Cryptography::IsUsable());
    EXPECT_EQ(Cryptography::Encrypt("same text"), underDefault);
    Platform::Resources::SetAssetsDirectory(assets);
    std::filesystem::remove_all(folder);
    // Comes after the assets directory is restored and the variables are unset, because UseDefault
    // looks at both. Called with the malformed asset still in place, it would leave no usable pair
    // again.
    Cryptography::UseDefault();
    EXPECT_TRUE(Cryptography::IsUsable());
}

TEST_F(EncryptedSettings, TypedValuesRoundTripAndAreStoredEncrypted)
{
    PlayerPrefsEncrypted::SetInt("i", -42);
    PlayerPrefsEncrypted::SetBool("b", true);
    PlayerPrefsEncrypted::SetFloat("f", 0.1f);
    PlayerPrefsEncrypted::SetFloat("big", 3.4028235e38f);
    PlayerPrefsEncrypted::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefsEncrypted::SetString("s", "a \xC3\xA9 text");
    EXPECT_EQ(PlayerPrefsEncrypted::GetInt("i"), -42);
    EXPECT_TRUE(PlayerPrefsEncrypted::GetBool("b"));
    EXPECT_EQ(PlayerPrefsEncrypted::GetFloat("f"), 0.1f);
    EXPECT_EQ(PlayerPrefsEncrypted::GetFloat("big"), 3.4028235e38f);
    EXPECT_EQ(PlayerPrefsEncrypted::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefsEncrypted::GetString("s"), "a \xC3\xA9 text");

    // These checks fix the stored forms: decimal digits for an int, a capitalised True for a bool,
    // and the short 0.1 for a float rather than the longer expansion of the value it really holds.
    EXPECT_EQ(StoredSettings::GetString("i"), Cryptography::Encrypt("-42"));
    EXPECT_EQ(StoredSettings::GetString("b"), Cryptography::Encrypt("True"));
    EXPECT_EQ(StoredSettings::GetString("f"), Cryptography::Encrypt("0.1"));

    // They survive a restart of the stored settings.
    StoredSettings::Save();
    StoredSettings::Forget();
    EXPECT_EQ(PlayerPrefsEncrypted::GetInt("i"), -42);
    EXPECT_EQ(PlayerPrefsEncrypted::GetString("s"), "a \xC3\xA9 text");
}

TEST_F(EncryptedSettings, VectorsAndColoursLiveOnSuffixedKeysOnly)
{
    PlayerPrefsEncrypted::SetVector3("pos", {1.5f, -2.25f, 1e-7f});
    PlayerPrefsEncrypted::SetColor("tint", {0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_FALSE(PlayerPrefsEncrypted::HasKey("pos"));
    EXPECT_FALSE(PlayerPrefsEncrypted::HasKey("tint"));
    for (const char* key : {"pos_x", "pos_y", "pos_z", "tint_r", "tint_g", "tint_b", "tint_a"})
        EXPECT_TRUE(PlayerPrefsEncrypted::HasKey(key)) << key;
    EXPECT_EQ(StoredSettings::GetString("pos_y"), Cryptography::Encrypt("-2.25"));
    EXPECT_EQ(StoredSettings::GetString("tint_a"), Cryptography::Encrypt("1"));

    // No entry exists under the base key, so deleting it removes none of the components and the
    // vector still reads back whole.
    PlayerPrefsEncrypted::DeleteKey("pos");
    const Platform::Vec3 v = PlayerPrefsEncrypted::GetVector3("pos");
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.25f);
    EXPECT_EQ(v.z, 1e-7f);
    const Platform::Color c = PlayerPrefsEncrypted::GetColor("tint");
    EXPECT_EQ(c.r, 0.25f);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.b, 0.75f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(EncryptedSettings, TamperedOrAbsentValuesReadAsDefaultsWithALogLine)
{
    PlayerPrefsEncrypted::SetInt("i", 5);
    PlayerPrefsEncrypted::SetFloat("f", 2.0f);
    PlayerPrefsEncrypted::SetBool("b", true);
    PlayerPrefsEncrypted::SetString("s", "kept");
    PlayerPrefsEncrypted::SetVector3("v", {1, 2, 3});
    StoredSettings::SetString("i", "12345"); // plain text in place of a cipher text
    StoredSettings::SetString("f", Cryptography::Encrypt("two"));
    StoredSettings::SetString("b", "!!!!");
    // Dropping 4 characters removes 3 bytes: the 16-byte block is down to 13 and cannot be
    // decrypted.
    StoredSettings::SetString("s", Cryptography::Encrypt("kept").substr(4));
    StoredSettings::SetString("v_y", "garbage");

    LogCapture log;
    EXPECT_EQ(PlayerPrefsEncrypted::GetInt("i", 7), 7);
    EXPECT_EQ(PlayerPrefsEncrypted::GetFloat("f", 0.5f), 0.5f);
    EXPECT_FALSE(PlayerPrefsEncrypted::GetBool("b"));
    EXPECT_TRUE(PlayerPrefsEncrypted::GetBool("b", true));
    EXPECT_EQ(PlayerPrefsEncrypted::GetString("s", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefsEncrypted::GetInt("absent"), 0);
    const Platform::Vec3 v = PlayerPrefsEncrypted::GetVector3("v");
    EXPECT_EQ(v.x, 1.0f);
    // Components are read one by one, so a damaged y becomes 0 while x and z keep their values.
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 3.0f);
    // Seven reads above fall back to a default: i, f, b twice, s, absent and v_y. The check asks
    // for at least six warnings.
    EXPECT_GE(log.Count(LogLevel::Warning), 6);
    // Nothing is repaired or deleted.
    EXPECT_EQ(StoredSettings::GetString("i"), "12345");
    EXPECT_EQ(StoredSettings::GetString("v_y"), "garbage");
}

TEST_F(EncryptedSettings, DefaultedBoolOnAnAbsentKeyIsSilent)
{
    LogCapture log;
    EXPECT_TRUE(PlayerPrefsEncrypted::GetBool("absent", true));
    EXPECT_FALSE(PlayerPrefsEncrypted::GetBool("absent", false));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EncryptedSettings, TextFormsReadWhatOtherNumberFormatsWrote)
{
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // A lone comma counts as the decimal point, and spaces around the number are ignored. A comma
    // together with a point is refused instead of being taken for a thousands separator, and the
    // whole text has to be a number, which rules out 1.5x.
    for (const Case c : {Case{"0.5", true, 0.5f}, Case{"0,5", true, 0.5f}, Case{" -1.25 ", true, -1.25f},
                         Case{"1e3", true, 1000.0f}, Case{"+2", true, 2.0f}, Case{"1,000.5", false, 0},
                         Case{"", false, 0}, Case{"abc", false, 0}, Case{"1.5x", false, 0}}) {
        float value = 0;
        EXPECT_EQ(PlayerPrefsEncrypted::ParseFloat(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    float nan = 0;
    // NaN is a readable float at this level; keeping it out of a volume is left to GameSettings.
    EXPECT_TRUE(PlayerPrefsEncrypted::ParseFloat("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
    // FloatText must give enough digits for the same float to come back, even for 1e-38f, which is
    // subnormal. 16777217 does not fit a float and is already 16777216 before the call; -0.0f
    // compares equal to 0.0f, so its sign is not part of this check.
    for (float f : {0.0f, 1.0f / 3.0f, 1e-38f, 16777217.0f, -0.0f, 0.8333f})
        EXPECT_EQ(std::strtof(PlayerPrefsEncrypted::FloatText(f).c_str(), nullptr), f) << f;

    bool b = false;
    EXPECT_TRUE(PlayerPrefsEncrypted::ParseBool("tRuE", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(PlayerPrefsEncrypted::ParseBool("yes", b));
    int i = 0;
    EXPECT_TRUE(PlayerPrefsEncrypted::ParseInt("-2147483648", i));
    EXPECT_EQ(i, -2147483647 - 1);
    // One past the largest int is refused rather than wrapped round to a negative number.
    EXPECT_FALSE(PlayerPrefsEncrypted::ParseInt("2147483648", i));
    EXPECT_FALSE(PlayerPrefsEncrypted::ParseInt("1.0", i));
}

TEST_F(EncryptedSettings, GameSettingsDefaultsAndStoredForm)
{
    EXPECT_EQ(GameSettings::ActivePlayerIndex(), "");
    EXPECT_EQ(GameSettings::GlobalVolume(), 0.5f);
    EXPECT_EQ(GameSettings::EngineVolume(), 0.5f);
    EXPECT_EQ(GameSettings::MusicVolume(), 0.5f);
    EXPECT_EQ(GameSettings::FXVolume(), 0.5f);

    GameSettings::SetGlobalVolume(0.8f);
    // Zero is a real volume and must not be taken for a missing value, which would read as 0.5.
    GameSettings::SetFXVolume(0.0f);
    GameSettings::SetActivePlayerIndex("3");
    EXPECT_EQ(GameSettings::GlobalVolume(), 0.8f);
    EXPECT_EQ(GameSettings::FXVolume(), 0.0f);
    EXPECT_EQ(GameSettings::MusicVolume(), 0.5f);
    EXPECT_EQ(GameSettings::ActivePlayerIndex(), "3");
    EXPECT_EQ(StoredSettings::GetString("GlobalVolumeKey"), "bX9BG2jdd0fZZDXZ3YlN0A=="); // "0.8"

    StoredSettings::SetString("EngineVolumeKey", "tampered");
    EXPECT_EQ(GameSettings::EngineVolume(), 0.5f);
}

// The default key ships with the game, so a value can be forged that decrypts and parses: each
// one is checked against its meaning and reads as the default when it cannot be one.
TEST_F(EncryptedSettings, ForgedValuesOutOfTheirRangeReadAsDefaults)
{
    const char* volumes[] = {GameSettings::kGlobalVolumeKey, GameSettings::kEngineVolumeKey,
                             GameSettings::kMusicVolumeKey, GameSettings::kFXVolumeKey};
    // The bounds belong to the range: 0 and 1 are accepted, 1.0001 and -0.0001 are not. An
    // expected 0.5 doubles as the mark of a refused value in the warning check below, so a row for
    // an accepted 0.5 could not be added without changing that check.
    const std::pair<const char*, float> forged[] = {
        {"NaN", 0.5f}, {"1e38", 0.5f},  {"-5", 0.5f},    {"Infinity", 0.5f}, {"-Infinity", 0.5f},
        {"1.0001", 0.5f}, {"-0.0001", 0.5f}, {"0", 0.0f}, {"1", 1.0f},         {"0.25", 0.25f},
    };
    const auto read = [](const char* key) {
        const std::string k = key;
        if (k == GameSettings::kGlobalVolumeKey)
            return GameSettings::GlobalVolume();
        if (k == GameSettings::kEngineVolumeKey)
            return GameSettings::EngineVolume();
        if (k == GameSettings::kMusicVolumeKey)
            return GameSettings::MusicVolume();
        return GameSettings::FXVolume();
    };
    for (const char* key : volumes) {
        for (const auto& [text, expected] : forged) {
            // Encrypting the text properly takes it past decryption, so what is tested is the
            // check of the parsed value.
            StoredSettings::SetString(key, Cryptography::Encrypt(text));
            LogCapture log;
            EXPECT_EQ(read(key), expected) << key << " " << text;
            EXPECT_EQ(log.Contains(LogLevel::Warning, "which is not a volume in 0..1"), expected == 0.5f)
                << key << " " << text;
        }
    }
    // 1234567890 would fit an int and is still refused, so length counts as well as form. The
    // trailing space in the last row is refused too, although ParseFloat tolerates one.
    for (const auto& [text, expected] : {std::pair{"3", "3"}, std::pair{"0", "0"}, std::pair{"", ""},
                                         std::pair{"-1", ""}, std::pair{"two", ""}, std::pair{"1.5", ""},
                                         std::pair{"1234567890", ""}, std::pair{"3 ", ""}}) {
        StoredSettings::SetString(GameSettings::kActivePlayerIndexKey, Cryptography::Encrypt(text));
        EXPECT_EQ(GameSettings::ActivePlayerIndex(), expected) << text;
    }
}

TEST_F(EncryptedSettings, DeleteAllAlsoRemovesPlainSettings)
{
    StoredSettings::SetInt("plain", 1);
    PlayerPrefsEncrypted::SetInt("secret", 2);
    // Encrypted and plain values share one store, so clearing it through the encrypted side takes
    // the plain ones too.
    PlayerPrefsEncrypted::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("plain"));
    EXPECT_FALSE(PlayerPrefsEncrypted::HasKey("secret"));
}
