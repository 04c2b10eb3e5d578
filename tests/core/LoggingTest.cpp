/*
 * Checks the text, level and context that the two logging bases give to their messages. Each test
 * opens a LogCapture before it logs and then reads the entries back in order. The subclasses are
 * nearly empty because the prefix is taken from the concrete class, without its namespace.
 */
#include "core/ComponentLogging.h"
#include "core/ObjectLogging.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

namespace CoreTests {

using Platform::LogCapture;
using Platform::LogLevel;

class SaveEncoder : public ObjectLogging {};

class CloudSaver : public ComponentLogging {};

class ColouredSaver : public ComponentLogging {
public:
    std::string LogColorFlair() const override { return "orange"; }
};

TEST(Logging, ObjectPrefixAndLevels)
{
    LogCapture log;
    SaveEncoder encoder;
    encoder.Inform("encoded {0} bytes", 12);
    encoder.Warn("slow");
    // Item 1 carries its own number format, so 12345.0 comes out as 12,345, while item 0 goes in
    // unchanged.
    encoder.Cry("failed: {0} ({1:N0})", "disk", 12345.0);
    // Fatal if it fails, because the indexing below would run past the end.
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].text, "<b>SaveEncoder</b>: encoded 12 bytes");
    EXPECT_EQ(log.Entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[1].text, "<b>SaveEncoder</b>: slow");
    EXPECT_EQ(log.Entries()[2].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[2].text, "<b>SaveEncoder</b>: failed: disk (12,345)");
}

TEST(Logging, ComponentPrefixWithAndWithoutFlair)
{
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Saver");
    auto plain = object->AddComponent<CloudSaver>();
    auto coloured = object->AddComponent<ColouredSaver>();
    EXPECT_EQ(plain->LogPrefix(), "<b>CloudSaver</b>");
    // The colour tag goes outside the bold one, and without a flair it is left out altogether.
    EXPECT_EQ(coloured->LogPrefix(), "<color=orange><b>ColouredSaver</b></color>");

    LogCapture log;
    plain->Inform("stored {0}", true);
    coloured->Cry("lost");
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "<b>CloudSaver</b>: stored True");
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    // A component's entry carries the scene object it sits on.
    EXPECT_EQ(log.Entries()[0].context, object.get());
    EXPECT_EQ(log.Entries()[1].text, "<color=orange><b>ColouredSaver</b></color>: lost");
    EXPECT_EQ(log.Entries()[1].level, LogLevel::Error);
}

TEST(Logging, ReasonThatIsNotAPatternIsWrittenAsItStands)
{
    LogCapture log;
    SaveEncoder encoder;
    encoder.Warn("json {\"a\": 1}");
    // With one argument there is no item 1, so the whole reason is kept as written and the 5 is
    // dropped.
    encoder.Warn("missing {1}", 5);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "<b>SaveEncoder</b>: json {\"a\": 1}");
    EXPECT_EQ(log.Entries()[1].text, "<b>SaveEncoder</b>: missing {1}");
}

} // namespace CoreTests
