// The emitter driven through its file and its frame step on a seeded random source.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>

#include "EmitterTestSupport.h"
#include "core/Random.h"
#include "core/SineTable.h"
#include "core/TextureResource.h"
#include "ui/WidgetTypeFactory.h"

using namespace emitter_test;
using QVX::Color;
using QVX::Vector;
using widget_test::CaptureStdout;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;

namespace {

// Checks the particle emitter without a real screen: emission, particle life and motion, start
// zones, drawing, and loading from emitter files and layouts. A typical test builds file text with
// File, replacing only the elements it cares about, turns it into an emitter with MakeEmitter,
// starts particles with Shoot or Play, advances time with Update and reads the records back. The
// fixture reseeds the random source before each test, so random draws repeat from run to run.
// Shoot works on a stopped emitter, while emission by rate needs Play first.
constexpr float kFrame = 1.0f / 60.0f;

// Far longer than the time these tests step through, so a falling live count cannot come from
// particles running out.
const char* const kLongLife = "<life_time time='100' max_time='100'/>";

// ---------------------------------------------------------------------------
// Emission

TEST_F(EmitterTest, RateTenAtSixtyFramesStartsOneParticleEverySixthFrame) {
    // At rate 10 a frame of 1/60 s is worth a sixth of a particle, so a whole one is due after six
    // frames. The pool of 20 is twice what the second of play needs, so it never limits the count.
    CEmmiterWidget* e = MakeEmitter(File({{"emission_rate", "<emission_rate rate='10'/>"}, {"life_time", kLongLife}},
                                         "texture='images/dot.png' count='20'"));
    // A play time of 0 sets no end: the emitter keeps going through all 60 frames.
    e->Play(0);
    std::vector<int> startedAt;
    for (int frame = 1; frame <= 60; ++frame) {
        const int before = e->GetLiveCount();
        e->Update(kFrame);
        // Adds the frame number once per new particle, so two starts in one frame would show as a
        // repeated entry. This works because none die during the test.
        for (int i = before; i < e->GetLiveCount(); ++i) startedAt.push_back(frame);
    }
    EXPECT_EQ(startedAt, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_EQ(Alive(e), 10);
}

TEST_F(EmitterTest, ShootWithThreeFreeStartsThreeAndKeepsTheRestWhileStopped) {
    // The rate of 50 is there to be ignored: the half-second update below would be worth 25
    // particles if the emitter were playing.
    CEmmiterWidget* e = MakeEmitter(File({{"life_time", kLongLife}, {"emission_rate", "<emission_rate rate='50'/>"}},
                                         "texture='images/dot.png' count='5'"));
    e->Shoot(2);
    ASSERT_EQ(e->GetLiveCount(), 2);
    e->Shoot(5);
    EXPECT_EQ(e->GetLiveCount(), 5);
    // Five were asked for with three records free, so the other two wait in the accumulator.
    EXPECT_FLOAT_EQ(e->GetAccumulator(), 2.0f);
    ASSERT_TRUE(e->IsStopped());
    e->ClearParticles();
    e->Update(0.5f);
    // Stopped: neither the kept 2 nor the rate start anything.
    EXPECT_EQ(e->GetLiveCount(), 0);
    EXPECT_FLOAT_EQ(e->GetAccumulator(), 2.0f);
    // Play starts from a clean accumulator, so the two left over from Shoot are dropped rather
    // than emitted late.
    e->Play(0);
    EXPECT_FLOAT_EQ(e->GetAccumulator(), 0.0f);
}

TEST_F(EmitterTest, PlayForTwoSecondsStopsEmittingAndTheParticlesRunOut) {
    CEmmiterWidget* e = MakeEmitter(File({{"emission_rate", "<emission_rate rate='10'/>"}}));
    e->Play(2);
    // Three steps reach 1.5 s of the 2 s play time. The fourth uses up the rest and stops the
    // emitter.
    for (int i = 0; i < 3; ++i) e->Update(0.5f);
    EXPECT_FALSE(e->IsStopped());
    e->Update(0.5f);
    EXPECT_TRUE(e->IsStopped());
    EXPECT_FLOAT_EQ(e->GetPlayTime(), 0.0f);
    EXPECT_FLOAT_EQ(e->GetAccumulator(), 0.0f);
    EXPECT_GT(e->GetLiveCount(), 0);
    // Lives are 1 s here, so one step of a full second ends even the particles born in the last
    // playing step.
    e->Update(1.0f);
    EXPECT_EQ(e->GetLiveCount(), 0);
    EXPECT_EQ(Alive(e), 0);
}

TEST_F(EmitterTest, EveryDrawStaysInsideItsRange) {
    CEmmiterWidget* e = MakeEmitter(File(
        {{"angle", "<angle angle='30' max_angle='60'/>"},
         {"size", "<size sizex='2' sizey='10' sizez='20' maxsizex='4' maxsizey='12' maxsizez='30'/>"},
         {"life_time", "<life_time time='1' max_time='3'/>"},
         {"speed", "<speed speed='10' max_speed='20'/>"},
         {"velocity", "<velocity velocity='-5' max_velocity='5'/>"},
         {"angular_velocity", "<angular_velocity velocity='0' max_velocity='0'/>"}},
        "texture='images/dot.png' count='200'"));
    // Fills the whole pool, so the loop can read all the records without asking which are alive.
    e->Shoot(200);
    ASSERT_EQ(e->GetLiveCount(), 200);
    // The file gives angles in degrees but the particle holds radians: 30 becomes about 0.524.
    const float rad = 3.1415927f / 180.0f;
    float lowestLife = 10, highestLife = 0;
    for (size_t i = 0; i < e->GetRecordCount(); ++i) {
        const CParticle& p = e->GetParticle(i);
        EXPECT_GE(p.GetDirectionAngle(), 30 * rad - 1e-5f);
        EXPECT_LE(p.GetDirectionAngle(), 60 * rad + 1e-5f);
        EXPECT_GE(p.GetLife(), 1.0f);
        EXPECT_LE(p.GetLife(), 3.0f);
        EXPECT_GE(p.GetSpeed(), 10.0f);
        EXPECT_LE(p.GetSpeed(), 20.0f);
        const Vector s = p.GetSizes();
        EXPECT_TRUE(s.x >= 2 && s.x <= 4 && s.y >= 10 && s.y <= 12 && s.z >= 20 && s.z <= 30)
            << s.x << " " << s.y << " " << s.z;
        lowestLife = std::min(lowestLife, p.GetLife());
        highestLife = std::max(highestLife, p.GetLife());
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LT(lowestLife, 1.2f);
    // If draws are uniform, a tenth of the lives fall above 2.8 s, so 200 of them would miss that
    // stretch with a chance of about 0.9^200. The fixed seed makes the outcome repeatable anyway.
    EXPECT_GT(highestLife, 2.8f);
}

TEST_F(EmitterTest, RectangleZoneStartsWithinHalfItsSidesOnWholePixels) {
    CEmmiterWidget* e = MakeEmitter(
        File({{"zone", "<zone type='rectangle' p1='100' p2='50'/>"}}, "texture='images/dot.png' count='300'"));
    // The zone is centred on the offset, so x runs from -43 to 57 and y from -28 to 22. The checks
    // subtract the offset again before measuring.
    e->SetEmissionOffset(Vector(7, -3, 0));
    e->Shoot(300);
    float widest = 0, tallest = 0;
    for (size_t i = 0; i < e->GetRecordCount(); ++i) {
        const Vector p = e->GetParticle(i).GetPosition();
        EXPECT_LE(std::fabs(p.x - 7), 50.0f);
        EXPECT_LE(std::fabs(p.y + 3), 25.0f);
        // The zone's points are cut to whole pixels. The offset is whole as well, which keeps the
        // sum whole.
        EXPECT_EQ(p.x, std::trunc(p.x));
        EXPECT_EQ(p.y, std::trunc(p.y));
        widest = std::max(widest, std::fabs(p.x - 7));
        tallest = std::max(tallest, std::fabs(p.y + 3));
    }
    // The bounds above would also hold if all the particles sat in the middle; these two show that
    // the zone is really filled out to near its edges.
    EXPECT_GT(widest, 45.0f);
    EXPECT_GT(tallest, 20.0f);
}

TEST_F(EmitterTest, CircleZoneStartsOnItsRingAlongTheDirection) {
    CEmmiterWidget* e = MakeEmitter(File({{"zone", "<zone type='circle' p1='10' p2='20'/>"},
                                          {"angle", "<angle angle='0' max_angle='360'/>"}},
                                         "texture='images/dot.png' count='100'"));
    // The ring runs from radius 10 to 20. Unlike the rectangle zones, positions here keep their
    // fractions, so a tolerance of 0.001 is enough.
    e->Shoot(100);
    for (size_t i = 0; i < e->GetRecordCount(); ++i) {
        const CParticle& p = e->GetParticle(i);
        const Vector at = p.GetPosition();
        const float r = std::sqrt(at.x * at.x + at.y * at.y);
        EXPECT_GE(r, 10.0f - 1e-3f);
        EXPECT_LE(r, 20.0f + 1e-3f);
        // Outwards, in the particle's own direction (y grows downwards).
        EXPECT_NEAR(at.x / r, std::cos(p.GetDirectionAngle()), 1e-3f);
        // The minus turns the mathematical angle into screen coordinates: a particle at 90 degrees
        // starts above the centre, with a negative y.
        EXPECT_NEAR(at.y / r, -std::sin(p.GetDirectionAngle()), 1e-3f);
    }
}

TEST_F(EmitterTest, RectangleBorderZoneStartsBetweenItsTwoRectangles) {
    CEmmiterWidget* e = MakeEmitter(File({{"zone", "<zone type='rectangle_border' p1='40' p2='20' p3='80' p4='60'/>"}},
                                         "texture='images/dot.png' count='300'"));
    e->Shoot(300);
    for (size_t i = 0; i < e->GetRecordCount(); ++i) {
        const Vector p = e->GetParticle(i).GetPosition();
        // The sides in the file are full lengths, so the outer 80 by 60 rectangle reaches 40 and
        // 30 from the centre. The inner 40 by 20 one reaches 20 and 10, which the next check
        // lowers to 19 and 9 for the cut to whole pixels.
        EXPECT_TRUE(std::fabs(p.x) <= 40 && std::fabs(p.y) <= 30) << p.x << ", " << p.y;
        // Truncation toward zero may pull a point onto the inner edge, never inside it.
        EXPECT_TRUE(std::fabs(p.x) >= 19 || std::fabs(p.y) >= 9) << p.x << ", " << p.y;
    }
}

// ---------------------------------------------------------------------------
// A particle's life

struct SHalfLifeCase {
    // Seconds since birth, out of the 2 s life the test gives the particle. It must stay below 2,
    // as the test asserts that the particle is still alive.
    float age;
    // Packed as alpha, red, green, blue from the highest byte down.
    uint32_t color;
    float size;
};
// Makes googletest name a failing case by its age instead of dumping its raw bytes.
std::ostream& operator<<(std::ostream& os, const SHalfLifeCase& c) { return os << "age_" << c.age; }

class EmitterLifeTest : public EmitterTest, public ::testing::WithParamInterface<SHalfLifeCase> {};

// The life splits at its middle, here 1 s. Colour goes from start to mid and then from mid to end,
// while size goes from sizex to sizey and then to sizez. Each size range has equal ends, so no
// random draw blurs the expected numbers.
TEST_P(EmitterLifeTest, ColourAndSizeFollowTheHalfLives) {
    CEmmiterWidget* e = MakeEmitter(
        File({{"life_time", "<life_time time='2' max_time='2'/>"},
              {"size", "<size sizex='10' sizey='20' sizez='40' maxsizex='10' maxsizey='20' maxsizez='40'/>"},
              {"color",
               "<color><start r='255' g='0' b='0' a='255'/><mid r='0' g='255' b='0' a='255'/>"
               "<end r='0' g='0' b='255' a='0'/></color>"}}));
    e->Shoot(1);
    // At age 0 there is no update at all, so that case checks the colour, size and quad that Shoot
    // itself leaves behind.
    if (GetParam().age > 0) e->Update(GetParam().age);
    const CParticle& p = e->GetParticle(0);
    ASSERT_TRUE(p.IsAlive());
    EXPECT_EQ(p.GetPackedColor(), GetParam().color);
    EXPECT_FLOAT_EQ(p.GetCurrentSize(), GetParam().size);
    // The quad is the current size and carries the colour.
    const auto& v = p.GetMesh().vertices;
    // Vertices 0 and 3 are opposite corners, so their x distance is the quad's width.
    EXPECT_NEAR(v[3].x - v[0].x, GetParam().size, 1e-3f);
    EXPECT_EQ(v[0].color, GetParam().color);
}

// Age 0.5 is halfway through the first half: red and green are 127.5, cut to 0x7F, and size is 10
// + 10 * 0.5 = 15. Age 1.5 is halfway through the second half: alpha falls to 127 and size is 20 +
// 20 * 0.5 = 30. Age 1 must hit the mid values exactly.
INSTANTIATE_TEST_SUITE_P(Ages, EmitterLifeTest,
                         ::testing::Values(SHalfLifeCase{0.0f, 0xFFFF0000u, 10.0f},
                                           SHalfLifeCase{0.5f, 0xFF7F7F00u, 15.0f},
                                           SHalfLifeCase{1.0f, 0xFF00FF00u, 20.0f},
                                           SHalfLifeCase{1.5f, 0x7F007F7Fu, 30.0f}));

TEST_F(EmitterTest, FadesOnlyInTheSecondHalfWhenStartAndMidAreOpaque) {
    CEmmiterWidget* e = MakeEmitter(File({{"life_time", "<life_time time='1' max_time='1'/>"},
                                          {"color",
                                           "<color><start r='255' g='255' b='255' a='255'/>"
                                           "<mid r='255' g='255' b='255' a='255'/>"
                                           "<end r='255' g='255' b='255' a='0'/></color>"}}));
    e->Shoot(1);
    e->Update(0.4f);
    EXPECT_EQ(e->GetParticle(0).GetPackedColor() >> 24, 255u);
    // Brings the age to 0.75, halfway through the second half, where alpha is 127.5 and is cut to
    // 127.
    e->Update(0.35f);
    EXPECT_EQ(e->GetParticle(0).GetPackedColor() >> 24, 127u);
}

TEST_F(EmitterTest, EmitterAlphaScalesTheParticlesAlpha) {
    CEmmiterWidget* e = MakeEmitter(File(
        {{"color",
          "<color><start r='255' g='255' b='255' a='200'/><mid r='255' g='255' b='255' a='200'/>"
          "<end r='255' g='255' b='255' a='200'/></color>"}}));
    // Set before the burst, so the particles are born with it: 200 * 128 / 255 is 100.4, cut to
    // 100 or 0x64.
    e->SetColor(Color(128, 255, 255, 255), false);
    e->Shoot(2);
    EXPECT_EQ(e->GetParticle(0).GetPackedColor(), 0x64FFFFFFu);
    e->SetColor(Color(255, 255, 255, 255), false);
    // Live particles take the emitter's new alpha on the next update, which brings back their own
    // 200, 0xC8.
    e->Update(0.1f);
    EXPECT_EQ(e->GetParticle(0).GetPackedColor(), 0xC8FFFFFFu);
}

TEST_F(EmitterTest, ChannelsOutsideTheByteRangeAreClampedNotWrapped) {
    // -1 stays -1 after the modulo; 300 becomes 44.
    CEmmiterWidget* e = MakeEmitter(File(
        {{"color",
          "<color><start r='-1' g='300' b='-255' a='255'/><mid r='-1' g='300' b='-255' a='255'/>"
          "<end r='-1' g='300' b='-255' a='255'/></color>"}}));
    // Wrapping into a byte would turn red -1 into 255 and blue -255 into 1. Clamping makes both 0,
    // and green keeps 44, which is 0x2C.
    e->Shoot(1);
    EXPECT_EQ(e->GetParticle(0).GetPackedColor(), 0xFF002C00u);
}

TEST_F(EmitterTest, SetColorsUnpacksTheThreeColours) {
    CEmmiterWidget* e = MakeEmitter(File({{"life_time", "<life_time time='2' max_time='2'/>"}}));
    // The three colours differ in all their channels, so a swapped channel or a swapped colour
    // shows in the checks below.
    e->SetColors(Color(0x80102030u), Color(0xFF405060u), Color(0x00708090u));
    EXPECT_FLOAT_EQ(e->GetStartColor().a, 128.0f);
    EXPECT_FLOAT_EQ(e->GetStartColor().r, 16.0f);
    EXPECT_FLOAT_EQ(e->GetEndColor().b, 144.0f);
    e->Shoot(1);
    // Exactly half of the 2 s life, where the colour must be the mid one with nothing of start or
    // end mixed in.
    e->Update(1.0f);
    EXPECT_EQ(e->GetParticle(0).GetPackedColor(), 0xFF405060u);
}

struct SShortLifeCase {
    const char* name;
    const char* life;
};
std::ostream& operator<<(std::ostream& os, const SShortLifeCase& c) { return os << c.name; }

class EmitterShortLifeTest : public EmitterTest, public ::testing::WithParamInterface<SShortLifeCase> {};

TEST_P(EmitterShortLifeTest, ALifeOfZeroOrLessIsOverAtBirth) {
    CEmmiterWidget* e = MakeEmitter(File({{"life_time", GetParam().life}}));
    // The particles are already over when Shoot returns: the live count is 0 before any update has
    // run.
    e->Shoot(3);
    EXPECT_EQ(e->GetLiveCount(), 0);
    EXPECT_EQ(Alive(e), 0);
    e->Update(0.1f);
    // A step and a draw with no live particles must leave the count at 0 and not bring dead
    // records back.
    e->Draw(*std::make_unique<QVX::CRenderState>(&render));
    EXPECT_EQ(e->GetLiveCount(), 0);
    // Its colour and quad are those of its end, not NaN.
    EXPECT_FALSE(std::isnan(e->GetParticle(0).GetCurrentSize()));
    EXPECT_FALSE(std::isnan(e->GetParticle(0).GetMesh().vertices[0].x));
}

INSTANTIATE_TEST_SUITE_P(Lives, EmitterShortLifeTest,
                         ::testing::Values(SShortLifeCase{"zero", "<life_time time='0' max_time='0'/>"},
                                           SShortLifeCase{"negative", "<life_time time='-2' max_time='-1'/>"}));

TEST_F(EmitterTest, MotionFollowsSpeedAccelerationAndDirection) {
    // Angle 90 degrees is straight up (y grows downwards).
    CEmmiterWidget* e = MakeEmitter(File({{"angle", "<angle angle='90' max_angle='90'/>"},
                                          {"speed", "<speed speed='100' max_speed='100'/>"},
                                          {"velocity", "<velocity velocity='50' max_velocity='50'/>"},
                                          {"life_time", kLongLife}}));
    e->Shoot(1);
    // One single step, because the result depends on the step length. Speed is raised first, to
    // 100 + 50 * 0.5 = 125, and the new speed then moves the particle 125 * 0.5 = 62.5. Two steps
    // of 0.25 would move it only 59.375.
    e->Update(0.5f);
    const CParticle& p = e->GetParticle(0);
    EXPECT_FLOAT_EQ(p.GetSpeed(), 125.0f);
    EXPECT_NEAR(p.GetPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.GetPosition().y, -62.5f, 1e-3f);
}

TEST_F(EmitterTest, OnlyATurningParticleIsDrawnRotated) {
    // Both emitters shoot at 45 degrees and differ only in angular velocity, so that alone decides
    // whether the quad turns.
    CEmmiterWidget* straight = MakeEmitter(File({{"angle", "<angle angle='45' max_angle='45'/>"}}));
    CEmmiterWidget* turning = MakeEmitter(File({{"angle", "<angle angle='45' max_angle='45'/>"},
                                                {"angular_velocity", "<angular_velocity velocity='1' max_velocity='1'/>"}}));
    straight->Shoot(1);
    turning->Shoot(1);
    straight->Update(0.25f);
    turning->Update(0.25f);
    const auto& s = straight->GetParticle(0).GetMesh().vertices;
    // Vertices 0 and 1 share an edge of the quad. Equal y means it is level although the particle
    // flies at 45 degrees.
    EXPECT_FLOAT_EQ(s[0].y, s[1].y);
    const CParticle& t = turning->GetParticle(0);
    // 45 degrees is 0.785 rad, and a quarter second at 1 rad/s adds 0.25, giving about 1.035.
    const float a = 45 * 3.1415927f / 180 + 0.25f;
    EXPECT_FLOAT_EQ(t.GetDirectionAngle(), a);
    // Compared with the engine's fast sine and cosine rather than the standard ones, whose results
    // need not match to the last digits.
    EXPECT_FLOAT_EQ(t.GetDirection().x, QVX::FastCos(a));
    EXPECT_FLOAT_EQ(t.GetDirection().y, -QVX::FastSin(a));
    const auto& r = t.GetMesh().vertices;
    // The angle is recovered from the finished vertices with the exact atan2, hence the wider
    // tolerance.
    EXPECT_NEAR(std::atan2(r[1].y - r[0].y, r[1].x - r[0].x), a, 2e-3f);
}

TEST_F(EmitterTest, AMirroredEmitterKeepsTheQuadsWinding) {
    // Cross product of two edges of the quad. Its sign tells clockwise from anticlockwise, and
    // only the sign matters, since the scales also change the area.
    auto winding = [](const CParticle& p) {
        const auto& v = p.GetMesh().vertices;
        return (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
    };
    CEmmiterWidget* plain = MakeEmitter(File());
    plain->Update(0);
    plain->Shoot(1);
    // A mirror on one axis reverses the winding, while mirrors on both cancel out. The last scale
    // therefore catches code that flips the quad as soon as either factor is negative.
    for (Vector scale : {Vector(-1, 1, 1), Vector(1, -2, 1), Vector(-1, -1, 1)}) {
        CEmmiterWidget* mirrored = MakeEmitter(File());
        mirrored->SetScale(scale);
        mirrored->Update(0);
        mirrored->Shoot(1);
        EXPECT_GT(winding(mirrored->GetParticle(0)) * winding(plain->GetParticle(0)), 0.0f)
            << scale.x << ", " << scale.y;
    }
}

// ---------------------------------------------------------------------------
// Where particles start

TEST_F(EmitterTest, ParticlesStartUnderTheEmittersCurrentPlace) {
    CBaseWidget* parent = Make("parent");
    // Rate 60 with a frame of 1/60 s gives one particle per update.
    CEmmiterWidget* e = MakeEmitter(File({{"emission_rate", "<emission_rate rate='60'/>"}, {"life_time", kLongLife}}));
    parent->AddChild(e);
    e->Play(0);
    e->Update(kFrame);
    ASSERT_EQ(e->GetLiveCount(), 1);
    // Without live particles the next one still starts under the moved parent.
    e->ClearParticles();
    // Only the parent moves, so the quad can follow only if the emitter works out its place in the
    // tree again before it emits.
    parent->SetPositionF(100, 50, 0);
    e->Update(kFrame);
    ASSERT_EQ(e->GetLiveCount(), 1);
    EXPECT_NEAR(Centre(e->GetParticle(0)).x, 100, 1e-3f);
    EXPECT_NEAR(Centre(e->GetParticle(0)).y, 50, 1e-3f);
    // A burst right after a move, before any update.
    e->ClearParticles();
    parent->SetPositionF(-40, 10, 0);
    // No update lies between the move and the burst, so Shoot has to refresh the emitter's place
    // by itself.
    e->Shoot(1);
    EXPECT_NEAR(Centre(e->GetParticle(0)).x, -40, 1e-3f);
    EXPECT_NEAR(Centre(e->GetParticle(0)).y, 10, 1e-3f);
}

TEST_F(EmitterTest, PointListCountsOnlyTheParticlesItStartsAndThenStops) {
    CEmmiterWidget* e = MakeEmitter(File({{"life_time", "<life_time time='0.5' max_time='0.5'/>"}}));
    e->SetZoneKind(CEmmiterWidget::Zone_PointList);
    e->SetEmissionOffset(Vector(10, 20, 0));
    e->SetPointList({Vector(1, 2, 0), Vector(3, 4, 0)});
    e->Play(0);
    // Five are asked for but the list holds two points. Unlike a Shoot that finds the pool full,
    // the remaining three are not kept, and the emitter stops although Play(0) set no end.
    e->Shoot(5);
    EXPECT_EQ(e->GetLiveCount(), 2);
    EXPECT_TRUE(e->IsStopped());
    EXPECT_FLOAT_EQ(e->GetAccumulator(), 0.0f);
    // The offset is added to the list's second point: 10 + 3 and 20 + 4.
    EXPECT_EQ(e->GetParticle(1).GetPosition(), Vector(13, 24, 0));
    e->Update(1.0f);
    EXPECT_EQ(e->GetLiveCount(), 0);
}

TEST_F(EmitterTest, MaskZoneStartsOnAllowedPixelsOrAtTheOffset) {
    CEmmiterWidget* e = MakeEmitter(File({}, "texture='images/dot.png' count='50'"));
    e->SetZoneKind(CEmmiterWidget::Zone_Mask);
    e->SetEmissionOffset(Vector(5, 6, 0));
    // One allowed pixel in a large mask: always found.
    CEmmiterWidget::Mask mask(200, std::vector<uint8_t>(100, 0));
    // The first index is x and the second y, so with the offset the only possible start is 5 + 170
    // = 175, 6 + 3 = 9. One pixel in 20000 would rarely be hit by a few blind random picks.
    mask[170][3] = 1;
    e->SetMask(mask, 200, 100);
    e->Shoot(50);
    for (size_t i = 0; i < e->GetRecordCount(); ++i) EXPECT_EQ(e->GetParticle(i).GetPosition(), Vector(175, 9, 0));

    // No allowed pixel, and a mask below one pixel: the offset.
    const CEmmiterWidget::Mask empty(4, std::vector<uint8_t>(4, 0));
    // The second case keeps the mask with its allowed pixel but gives a width of 0.5, so it is the
    // size that rules the mask out. Particles still start in both cases, at the bare offset.
    for (auto [m, w, h] : {std::tuple{empty, 4.0f, 4.0f}, std::tuple{mask, 0.5f, 100.0f}}) {
        e->ClearParticles();
        e->SetMask(m, w, h);
        e->Shoot(3);
        EXPECT_EQ(e->GetLiveCount(), 3);
        EXPECT_EQ(e->GetParticle(0).GetPosition(), Vector(5, 6, 0));
    }
}

TEST_F(EmitterTest, ACountAboveTheRecordsBuiltNeverWalksPastThem) {
    CEmmiterWidget* e = MakeEmitter(File({{"life_time", kLongLife}}, "texture='images/dot.png' count='3'"));
    // Changes only the limit. The pool still holds the three records built from the file, so the
    // two numbers may differ and emission must respect the smaller.
    e->SetCount(100);
    EXPECT_EQ(e->GetCount(), 100);
    e->Shoot(100);
    EXPECT_EQ(e->GetLiveCount(), 3);
    e->Play(0);
    e->Update(1.0f);
    EXPECT_EQ(e->GetLiveCount(), 3);
    // A smaller count emits from the first records only.
    e->ClearParticles();
    e->SetCount(1);
    e->Shoot(3);
    EXPECT_EQ(e->GetLiveCount(), 1);
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(EmitterTest, DrawsEveryLiveParticleAsOneQuadOfTheSharedTextureInItsBlendMode) {
    CEmmiterWidget* additive = MakeEmitter(File({{"additive", "<additive additive='true'/>"}, {"life_time", kLongLife}}));
    EXPECT_EQ(additive->GetBlendMode(), QVX::CRender::kBlendAdditive);
    additive->Shoot(4);
    render.BeginFrame();
    QVX::CRenderState state(&render);
    // Creating the render state draws nothing by itself, so the call counted below comes from the
    // emitter.
    EXPECT_EQ(device->GetDrawCalls().size(), 0u);
    additive->DrawTree(state);
    render.EndFrame();
    ASSERT_EQ(device->GetDrawCalls().size(), 1u);
    const auto& call = device->GetDrawCalls()[0];
    EXPECT_EQ(call.source, QVX::platform::BlendFactor::SrcAlpha);
    EXPECT_EQ(call.dest, QVX::platform::BlendFactor::One);
    // Four particles of four vertices and six indices each, in a single call because they share
    // texture and blend mode.
    EXPECT_EQ(call.vertexCount, 16);
    EXPECT_EQ(call.indexCount, 24);
    EXPECT_NE(call.texture, 0u);

    // Clears the recorded calls, so that the count of 1 below belongs to the second emitter alone.
    device->ResetRecords();
    CEmmiterWidget* normal = MakeEmitter(File({{"life_time", kLongLife}}));
    normal->Shoot(2);
    render.BeginFrame();
    normal->DrawTree(state);
    render.EndFrame();
    ASSERT_EQ(device->GetDrawCalls().size(), 1u);
    EXPECT_EQ(device->GetDrawCalls()[0].dest, QVX::platform::BlendFactor::InvSrcAlpha);
}

TEST_F(EmitterTest, NothingIsDrawnWithoutLiveParticles) {
    // Loaded but never shot: the emitter has a texture and a pool, yet adds no empty batch to the
    // frame.
    CEmmiterWidget* e = MakeEmitter(File());
    render.BeginFrame();
    QVX::CRenderState state(&render);
    e->DrawTree(state);
    render.EndFrame();
    EXPECT_EQ(device->GetDrawCalls().size(), 0u);
}

// ---------------------------------------------------------------------------
// The file and the layout

TEST_F(EmitterTest, AMissingElementIsNamedAndTheOthersStillWork) {
    // The loader reports to standard output, so it has to run inside the capture for its messages
    // to be checked.
    const std::string out = CaptureStdout([&] {
        CEmmiterWidget* e = MakeEmitter("<emitter texture='images/dot.png' count='2'/>");
        e->Shoot(2);
        EXPECT_EQ(e->GetLiveCount(), 0);  // life 0: over at once
    });
    for (const char* name : {"velocity", "angle", "size", "color", "life_time", "angular_velocity", "speed",
                             "emission_rate", "additive"})
        EXPECT_NE(out.find(std::string("ERROR: ") + name + " param is not exist\n"), std::string::npos) << name;

    const std::string one = CaptureStdout([&] {
        // The empty text leaves the speed element out. The particle still lives, since its life
        // comes from an element that is present.
        CEmmiterWidget* e = MakeEmitter(File({{"speed", ""}, {"life_time", kLongLife}}));
        e->Shoot(1);
        EXPECT_EQ(e->GetLiveCount(), 1);
    });
    EXPECT_NE(one.find("ERROR: speed param is not exist"), std::string::npos);
    // Only the element that is really absent may be named.
    EXPECT_EQ(one.find("angle param"), std::string::npos);
}

struct SBadCountCase {
    const char* name;
    // Kept as text, because some cases are not numbers and must reach the loader as they are.
    const char* count;
    // Expected both as the emitter's count and as the number of records built.
    int32_t expected;
    // A part of the loader's output, not the whole line.
    const char* message;
};
std::ostream& operator<<(std::ostream& os, const SBadCountCase& c) { return os << c.name; }

class EmitterBadCountTest : public EmitterTest, public ::testing::WithParamInterface<SBadCountCase> {};

TEST_P(EmitterBadCountTest, IsReportedAndTheEmitterCarriesOn) {
    CEmmiterWidget* e = nullptr;
    const std::string out = CaptureStdout([&] {
        e = MakeEmitter(File({{"life_time", kLongLife}},
                             std::string("texture='images/dot.png' count='") + GetParam().count + "'"));
    });
    EXPECT_EQ(e->GetCount(), GetParam().expected);
    EXPECT_EQ(int32_t(e->GetRecordCount()), GetParam().expected);
    EXPECT_NE(out.find(GetParam().message), std::string::npos) << out;
    e->Shoot(5);
    // The emitter must stay usable after a bad count: with no records Shoot starts nothing, with
    // 16 or 4096 it starts all five.
    EXPECT_EQ(e->GetLiveCount(), std::min(5, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, EmitterBadCountTest,
    ::testing::Values(SBadCountCase{"negative", "-5", 0, "negative \"count\" (-5) is refused"},
                      SBadCountCase{"beyond_the_bound", "5000000", CEmmiterWidget::kMaxCount, "is cut to 4096"},
                      SBadCountCase{"unreadable", "many", 0, "\"count\" of <emitter> is not a number"},
                      SBadCountCase{"hexadecimal", "0x10", 16, ""}));

TEST_F(EmitterTest, UnreadableNumbersAreReportedAndReadAsZero) {
    CEmmiterWidget* e = nullptr;
    // Both ends of the range are bad. 'nan' matters most, as the standard C number parsers accept
    // it and it would then spread into the particle's motion.
    const std::string out = CaptureStdout(
        [&] { e = MakeEmitter(File({{"speed", "<speed speed='fast' max_speed='nan'/>"}, {"life_time", kLongLife}})); });
    EXPECT_NE(out.find("\"speed\" of <speed> is not a number ('fast')"), std::string::npos) << out;
    EXPECT_NE(out.find("\"max_speed\" of <speed> is not a number ('nan')"), std::string::npos) << out;
    e->Shoot(1);
    EXPECT_FLOAT_EQ(e->GetParticle(0).GetSpeed(), 0.0f);
}

TEST_F(EmitterTest, PreRunOfOneSecondRunsThirtyOneSteps) {
    // In the pre_run element `rate` holds seconds to run ahead, not particles per second.
    WriteFile("xml/effects/pre.xml", File({{"emission_rate", "<emission_rate rate='100'/>"},
                                           {"life_time", kLongLife},
                                           {"play_from_start", "<play_from_start play='true'/>"},
                                           {"pre_run", "<pre_run rate='1'/>"}},
                                          "texture='images/dot.png' count='100'"));
    // The emitter is created through a layout here, because play_time is an attribute of the
    // layout's object.
    CBaseWidget* root = LoadText("<screen><object type='particle' name='fx' path='xml/effects/pre.xml' "
                                 "play_time='5'/></screen>");
    auto* e = dynamic_cast<CEmmiterWidget*>(root->GetChildByName("fx", false));
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsStopped());
    // Steps are 0.033 s long. Thirty of them reach only 0.99 s, so a thirty-first is needed to
    // cover the second, and the play time falls by 31 * 0.033 = 1.023 to 3.977.
    EXPECT_NEAR(e->GetPlayTime(), 5.0f - 31 * 0.033f, 1e-4f);
    // The first particle started in the first step and aged in the other thirty.
    float oldest = 0;
    // Finds the greatest age among live particles, so the check does not depend on which record
    // was used first.
    for (size_t i = 0; i < e->GetRecordCount(); ++i)
        if (e->GetParticle(i).IsAlive()) oldest = std::max(oldest, e->GetParticle(i).GetAge());
    EXPECT_NEAR(oldest, 30 * 0.033f, 1e-4f);
}

TEST_F(EmitterTest, TheLayoutsPlayAttributeWinsOverTheFiles) {
    WriteFile("xml/effects/plays.xml", File({{"play_from_start", "<play_from_start play='true'/>"},
                                             {"pre_run", "<pre_run rate='1'/>"},
                                             {"emission_rate", "<emission_rate rate='30'/>"}}));
    // Both objects use the same file, which asks to play. Object `a` overrides that in the layout,
    // `b` leaves it to the file.
    CBaseWidget* root = LoadText(
        "<screen><object type='particle' name='a' path='xml/effects/plays.xml' play_from_start='false'/>"
        "<object type='particle' name='b' path='xml/effects/plays.xml'/></screen>");
    auto* a = dynamic_cast<CEmmiterWidget*>(root->GetChildByName("a", false));
    auto* b = dynamic_cast<CEmmiterWidget*>(root->GetChildByName("b", false));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->IsStopped());
    // Not playing also means no pre-run, which would have left particles behind.
    EXPECT_EQ(a->GetLiveCount(), 0);
    EXPECT_FALSE(b->IsStopped());
    EXPECT_GT(b->GetLiveCount(), 0);
}

TEST_F(EmitterTest, APreRunBeyondTheBoundIsCut) {
    CEmmiterWidget* e = nullptr;
    const std::string out = CaptureStdout([&] {
        // Run in full at 0.033 s a step, this would take about three million steps during loading.
        WriteFile("xml/effects/long.xml", File({{"play_from_start", "<play_from_start play='1'/>"},
                                                {"pre_run", "<pre_run rate='100000'/>"}}));
        e = CEmmiterWidget::Create();
        made.push_back(e);
        e->LoadFromFile("xml/effects/long.xml");
    });
    EXPECT_NE(out.find("\"pre_run\" of 100000"), std::string::npos) << out;
    // Cutting the pre-run must not cancel the start that the file asks for.
    EXPECT_FALSE(e->IsStopped());
}

TEST_F(EmitterTest, ANegativePreRunRunsNothing) {
    // The value is negative and also huge: divided by the step it gives about -2e12, which does
    // not fit a 32-bit step count. A wrapped count could turn into a long run, so the test wants a
    // message, no particles and an emitter that still plays.
    std::string out = CaptureStdout([&] {
        WriteFile("xml/effects/back.xml", File({{"emission_rate", "<emission_rate rate='100'/>"},
                                                {"life_time", kLongLife},
                                                {"play_from_start", "<play_from_start play='1'/>"},
                                                {"pre_run", "<pre_run rate='-6.5e10'/>"}},
                                               "texture='images/dot.png' count='10'"));
        CBaseWidget* root = LoadText("<screen><object type='particle' name='fx' path='xml/effects/back.xml'/></screen>");
        auto* e = dynamic_cast<CEmmiterWidget*>(root->GetChildByName("fx", false));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->IsStopped());
        EXPECT_EQ(e->GetLiveCount(), 0);
    });
    EXPECT_NE(out.find("\"pre_run\" of -65"), std::string::npos) << out;
}

TEST_F(EmitterTest, ASecondFileGivesBackTheFirstPoolAndItsTexture) {
    WriteSolidPng("images/other.png", 2, 2);
    CEmmiterWidget* e = MakeEmitter(File({{"life_time", kLongLife}}, "texture='images/dot.png' count='4'"));
    e->Shoot(4);
    // Four live particles hold one reference between them: the emitter owns the texture, not the
    // particles.
    EXPECT_EQ(RefCount("images/dot.png"), 1);
    WriteFile("xml/effects/other.xml", File({}, "texture='images/other.png' count='2'"));
    // Loading again must release the old texture and replace the pool. A reference left behind
    // would show as a count of 1 for the first picture.
    e->LoadFromFile("xml/effects/other.xml");
    EXPECT_EQ(RefCount("images/dot.png"), 0);
    EXPECT_EQ(RefCount("images/other.png"), 1);
    EXPECT_EQ(e->GetRecordCount(), 2u);
    EXPECT_EQ(e->GetLiveCount(), 0);
    // The emitter file itself is not held after reading.
    EXPECT_EQ(RefCount("xml/effects/other.xml"), 0);
    e->Destroy();
    // Destroy alone is not relied on here: the references are checked after the registry has been
    // flushed.
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(RefCount("images/other.png"), 0);
}

TEST_F(EmitterTest, AMissingFileIsReportedAndTheEmitterStaysEmpty) {
    CEmmiterWidget* e = nullptr;
    const std::string out = CaptureStdout([&] {
        e = CEmmiterWidget::Create();
        made.push_back(e);
        e->LoadFromFile("xml/effects/none.xml");
        // There is no pool after the failed load, so both calls must cope with an emitter that has
        // no records.
        e->Shoot(3);
        e->Update(0.1f);
    });
    EXPECT_NE(out.find("xml/effects/none.xml"), std::string::npos) << out;
    EXPECT_EQ(e->GetLiveCount(), 0);
}

TEST_F(EmitterTest, TheSampleEffectsLoadWithoutComplaint) {
    QVX::CFileSystem sample{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    // A cache of its own over the real resource folder, sharing the fixture's textures.
    QVX::CResourceManager sampleCache{sample, &textures};
    services.cache = &sampleCache;
    services.files = &sample;
    // Must come before the first emitter is made, so that the files are looked up in the sample
    // folder and not in the temporary one.
    QVX::SEngineServices::Install(&services);
    for (const char* path : {"xml/effects/sparkles.xml", "xml/effects/smoke.xml"}) {
        CEmmiterWidget* e = nullptr;
        const std::string out = CaptureStdout([&] {
            e = CEmmiterWidget::Create();
            e->LoadFromFile(path);
        });
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << path << ": " << out;
        EXPECT_FALSE(e->IsStopped()) << path;
        // No update has run, so these particles come from the loading itself.
        EXPECT_GT(e->GetLiveCount(), 0) << path;
        ASSERT_NE(e->GetTextureResource(), nullptr);
        EXPECT_EQ(e->GetTextureResource()->width, 32) << path;
        e->Destroy();
        // Finishes the destruction inside the loop, while the sample cache that the emitter's
        // resources came from still exists.
        CWidgetRegistry::GetInstance().Flush();
    }
    sampleCache.ReleaseUnused();
    // The sample cache and file system are locals of this test. Without putting the fixture's own
    // back, the services would point to dead objects during teardown.
    services.cache = &cache;
    services.files = &fs;
}

}  // namespace
