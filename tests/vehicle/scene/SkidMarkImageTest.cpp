#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Png.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/SkidMarkImage.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using Platform::Vec3;
using namespace Ruvex;

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::uint8_t* Pixel(const Platform::PngImage& image, int x, int y)
{
    return &image.rgba[4 * (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x))];
}

// Manual marks: a strip straight up +z at x = 2..2.4, from z = 0 to 10, the second half blown.
struct StripRig {
    Platform::Engine engine;
    RUVEXWheelSkidmark* marks = nullptr;

    StripRig()
    {
        auto object = Platform::SceneObject::Create("Wheel");
        marks = object->AddComponent<RUVEXWheelSkidmark>().get();
        marks->m_manualUpdate = true;
        for (int i = 0; i <= 20; ++i) {
            if (i == 10) marks->TyresBlown(true);  // drops point 10
            const float z = 0.5f * static_cast<float>(i);
            marks->AddMark(Vec3(2.0f, 0.0f, z), Vec3(2.4f, 0.0f, z));
        }
        marks->RebuildMesh();
    }
};

} // namespace

TEST(SkidMarkImage, MarksAreDrawnTopDownWherePutAndNowhereElse)
{
    StripRig rig;
    SkidMarkImageOptions options;
    options.area = Platform::Rect(0.0f, -2.0f, 5.0f, 14.0f);  // x 0..5, z -2..12
    options.pixelsPerMetre = 10.0f;
    Platform::PngImage image = RasteriseSkidMarks({rig.marks->ActiveMesh()}, options);
    ASSERT_EQ(50, image.width);
    ASSERT_EQ(140, image.height);

    const std::uint8_t ground = Platform::Color32::FromColor(options.ground).r;
    // x = 2.2 m is column 22; z = 3 m is row (12 - 3) x 10 = 90 from the top.
    const std::uint8_t* normal = Pixel(image, 22, 90);
    EXPECT_LT(normal[0], ground - 40) << "a dark mark";
    EXPECT_EQ(normal[0], normal[2]);
    // z = 8 m: a blown tyre's mark, reddish.
    const std::uint8_t* blown = Pixel(image, 22, 40);
    EXPECT_LT(blown[1], ground - 40);
    EXPECT_GT(blown[0], blown[2]);
    // Beside the strip, behind its start and past its transparent head: bare ground.
    for (auto [x, y] : {std::pair{10, 90}, std::pair{30, 90}, std::pair{22, 125}, std::pair{22, 15}})
        EXPECT_EQ(ground, Pixel(image, x, y)[0]) << x << "," << y;
    // The strip fades in from its tail: lighter near z = 0.25 m than at z = 3 m.
    EXPECT_GT(Pixel(image, 22, 117)[0], normal[0]);
}

TEST(SkidMarkImage, FitsTheMarksAndWritesAPng)
{
    StripRig rig;
    SkidMarkImageOptions options;
    options.margin = 1.0f;
    options.pixelsPerMetre = 20.0f;
    options.path = {Vec3(2.2f, 0.0f, -0.5f), Vec3(2.2f, 0.0f, 11.0f)};
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vevozer_skidmarks_fit.png";
    std::filesystem::remove(file);
    ASSERT_TRUE(WriteSkidMarkImage(file.string(), options));

    std::optional<Platform::PngImage> image = Platform::Png::Decode(ReadFile(file));
    ASSERT_TRUE(image);
    // The path reaches from z = -0.5 to 11 and the marks from x = 2 to 2.4: plus 1 m each side.
    EXPECT_EQ(static_cast<int>(std::ceil(2.4f * 20.0f)), image->width);
    EXPECT_EQ(static_cast<int>(std::ceil(13.5f * 20.0f)), image->height);
    // The path's end dot sits at the top (z = 11 is 1 m below the top edge).
    const std::uint8_t* end = Pixel(*image, image->width / 2, 20);
    EXPECT_GT(end[2], end[0]);
    std::filesystem::remove(file);

    // Too large a picture is scaled down to the cap.
    options.pixelsPerMetre = 1000.0f;
    options.maxPixels = 300;
    Platform::PngImage capped = RasteriseSkidMarks(CollectSkidMarkMeshes(), options);
    EXPECT_EQ(300, capped.height);
}

// Points far off a set area, huge or not finite, are clipped or skipped: the picture keeps its
// size and only what lies inside is drawn.
TEST(SkidMarkImage, FarAndNonFinitePointsAreClippedNotConverted)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->SetVertices({Vec3(1, 0, 1), Vec3(4, 0, 1), Vec3(1, 0, 4),                // inside
                       Vec3(-3e30f, 0, -3e30f), Vec3(3e30f, 0, -3e30f), Vec3(0, 0, 3e30f),  // covers all
                       Vec3(nan, 0, 1), Vec3(2, 0, inf), Vec3(3, 0, 3)});
    mesh->SetColors(std::vector<Platform::Color>(9, Platform::Color(1, 0, 0, 1)));
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int>{0, 1, 2, 6, 7, 8}));
    auto huge = std::make_shared<Platform::Mesh>();
    huge->SetVertices({Vec3(-3e30f, 0, -3e30f), Vec3(3e30f, 0, -3e30f), Vec3(0, 0, 3e30f)});
    huge->SetColors(std::vector<Platform::Color>(3, Platform::Color(1, 0, 0, 1)));
    ASSERT_TRUE(huge->SetTriangles(std::vector<int>{0, 1, 2}));

    SkidMarkImageOptions options;
    options.area = Platform::Rect(0.0f, 0.0f, 5.0f, 5.0f);
    options.pixelsPerMetre = 10.0f;
    options.path = {Vec3(2, 0, 2), Vec3(2e30f, 0, 2e30f), Vec3(nan, 0, 0), Vec3(-1e9f, 0, 3)};
    Platform::PngImage image = RasteriseSkidMarks({mesh}, options);
    ASSERT_EQ(50, image.width);
    ASSERT_EQ(50, image.height);
    const std::uint8_t ground = Platform::Color32::FromColor(options.ground).r;
    EXPECT_LT(Pixel(image, 15, 35)[0], ground - 40) << "the triangle inside is drawn";
    EXPECT_EQ(ground, Pixel(image, 45, 5)[0]) << "nothing else is";

    // A triangle of huge finite corners that covers the area fills it all.
    options.path.clear();
    Platform::PngImage covered = RasteriseSkidMarks({huge}, options);
    ASSERT_EQ(50, covered.width);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{49, 49}, std::pair{25, 10}})
        EXPECT_LT(Pixel(covered, x, y)[0], ground - 40) << x << "," << y;

    // A non-finite area gives a small empty picture, not a crash.
    options.area = Platform::Rect(nan, 0.0f, inf, 5.0f);
    Platform::PngImage odd = RasteriseSkidMarks({mesh, huge}, options);
    EXPECT_GE(odd.width, 1);
    EXPECT_GE(odd.height, 1);
}

TEST(SkidMarkImage, AnUnwritablePathFailsWithALogLine)
{
    StripRig rig;
    Platform::LogCapture log;
    EXPECT_FALSE(WriteSkidMarkImage("/nonexistent-folder/marks.png"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "[SkidMarkImage] Could not write marks.png"));
    EXPECT_FALSE(log.Contains("nonexistent-folder"));
}

// The kit drives as a player would: launch, brake, handbrake turn, power out. The rear wheels
// leave marks while they skid; the marks are closed once the car drives straight again.
TEST(SkidMarkImage, ADriveLeavesMarksThatCanBeSeen)
{
    Platform::Engine engine;
    BuildFlatArena(4000.0f);
    std::optional<CarLayout> layout = LoadDefaultCarLayout();
    ASSERT_TRUE(layout);
    Car* car = BuildCar(*layout, Vec3(0.0f, 0.1f, -1900.0f), Platform::Quat::Identity(), 8, ~(1u << 8));
    ASSERT_NE(nullptr, car);
    std::vector<RUVEXWheelSkidmark*> marks = AttachSkidMarks(*car, 1024);
    ASSERT_EQ(4u, marks.size());
    for (RUVEXWheelSkidmark* m : marks) ASSERT_EQ(1024, m->RingSize());

    std::vector<Vec3> path;
    int skiddingFrames = 0;
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            engine.RunFrame(0.02f);
            path.push_back(car->getTransform()->Position());
            const IWheel* rear = car->GetWheel(2);
            if (rear->saVol() > 1.4f || rear->srVol() > 0.7f) ++skiddingFrames;
        }
    };
    run(1.0f);
    car->accelerate(1.0f);
    run(4.0f);
    car->accelerate(0.0f);
    car->brake(0.6f);
    while (car->speedKMH() > 55.0f && path.size() < 2000) run(0.02f);
    car->brake(0.0f);
    car->handbrake(1.0f);
    car->SetSteer(1.0f, false);
    run(0.6f);
    car->handbrake(0.0f);
    car->accelerate(1.0f);
    run(2.0f);
    car->SetSteer(0.0f, false);
    car->accelerate(0.3f);
    run(3.0f);

    EXPECT_GT(skiddingFrames, 10);
    int drawn = 0;
    for (RUVEXWheelSkidmark* m : marks) {
        drawn += m->DrawnVertexCount() / 4;
        // Driving straight again: no strip is open.
        EXPECT_EQ(0, m->_activeSize[static_cast<size_t>((m->m_markCount + m->m_first) % m->RingSize())]);
    }
    EXPECT_GT(drawn, 20);
    const int rearMarks = marks[2]->DrawnVertexCount() + marks[3]->DrawnVertexCount();
    EXPECT_GT(rearMarks, 0);

    SkidMarkImageOptions options;
    options.path = path;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vevozer_skidmarks_drive.png";
    ASSERT_TRUE(WriteSkidMarkImage(file.string(), options));
    std::optional<Platform::PngImage> image = Platform::Png::Decode(ReadFile(file));
    ASSERT_TRUE(image);
    const std::uint8_t ground = Platform::Color32::FromColor(options.ground).r;
    int dark = 0;
    for (size_t i = 0; i < image->rgba.size(); i += 4)
        if (image->rgba[i] < ground - 30 && image->rgba[i] == image->rgba[i + 2]) ++dark;
    EXPECT_GT(dark, 200) << "mark pixels";
    std::printf("[ SkidMarks ] %d quads drawn, %d dark pixels in a %dx%d picture\n", drawn, dark, image->width,
                image->height);
    std::filesystem::remove(file);
}
