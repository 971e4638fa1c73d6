// The companion's and the master's job machines on a small road: orders through the real order
// queue, targets and guard posts that write down what they are asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "JobTestSupport.h"
#include "MemoryFileSystem.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/PostPerson.h"
#include "helpers/SpriteAnimationWidget.h"
#include "persons/Frenky.h"
#include "persons/Master.h"
#include "platform/NullAudioDevice.h"

using namespace person_test;
using QVX::stratum::ui::CBaseWidget;

namespace {

// A guard or mummy as its post sees it: it writes down what it is asked. Like the real one, its
// vanishing asks the companion to give up an order on its post.
class FakeGuard : public CBaseWidget, public IPostPerson {
public:
    // The constructor is private, so widgets come into being only through CreateWidget. That is
    // why CBaseWidget has to be a friend of both fakes here.
    static FakeGuard* Create() { return CreateWidget<FakeGuard>(); }
    CBaseWidget* GetPersonWidget() override { return this; }
    void Disappear() override {
        ++disappeared;
        // The answer of the static call is kept so a test can tell whether an order was really
        // given up. It is overwritten by each call, while the counter above adds up. The post has
        // to be set first, because it is what the companion's order is matched by.
        cancelled = CFrenky::CancelOrderOnPost(post);
    }
    // Null is recorded like any other attacker, because a null call is how a guard is let go of
    // its fight. The list therefore keeps the order of the calls, for example the companion first
    // and then null.
    void FaceAttacker(CBaseWidget* attacker) override { faced.push_back(attacker); }
    IFieldObject* GetPost() const override { return post; }

    IFieldObject* post = nullptr;
    int disappeared = 0;
    bool cancelled = false;
    std::vector<CBaseWidget*> faced;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    FakeGuard() = default;
};

// A post standing where its guard stands.
class FakePost : public FakeTarget {
public:
    static FakePost* Create() { return CreateWidget<FakePost>(); }
    // Both getters hand out the same guard, once as a widget and once as the post's person. They
    // return null until the guard is set, which MakePost does before the post is used.
    CBaseWidget* GetPerson() const override { return guard; }
    IPostPerson* GetPostPerson() const override { return guard; }
    // The getter returns a reference to the member itself, so the reference is good only as long
    // as the post lives and shows later changes made through SetExtraValue.
    const std::shared_ptr<SGameAction>& GetExtraValue() const override { return order; }
    void SetExtraValue(std::shared_ptr<SGameAction> action) override { order = std::move(action); }
    // The guard walked on: its post's point and place follow it.
    void MoveTo(SGamePoint* to, const Vector& at) {
        // The road point and the place are separate inputs of the chase: the point decides the
        // route, the place decides the last straight stretch and the facing. The guard is
        // dereferenced, so it has to be set before this is called.
        point = to;
        SetPosition(at);
        guard->SetPosition(at);
    }
    FakeGuard* guard = nullptr;
    std::shared_ptr<SGameAction> order;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    FakePost() = default;
};

// A white pixel: every frame of the test layouts and the shadow.
const std::string kPixel(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x04\x00\x09\xfb\x03\xfd\xfb\x5e"
    "\x6b\x2b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    68);
// The numbers serve both as entries of the frames map and as the picture names, so a clip loads
// 169.png and not the third picture. 169 and 178 are the frames on which the tower sound is
// expected.
const int kFrames[] = {0, 1, 169, 178};
const char* const kClipImage = "images/person/test/clip.png";

// Every clip of the groups and the single tag a sprite whose frames are 0, 1, 169, 178.
std::string Layout(const std::vector<int>& groups, int single) {
    // Builds the layout as text. A clip's tag is 1000 plus 100 times its group plus its direction,
    // so group 4 facing direction 3 gets 1403. The person's code looks its clips up by these tags.
    std::string text = "<screen>";
    const auto clip = [&text](int tag) {
        text += "<object type=\"sprite_animation\" tag=\"" + std::to_string(tag) + "\" texture=\"" + kClipImage +
                "\" frames_map=\"0,1,169,178\" interval=\"0.1\" animation_type=\"forward_loop\" play_from_start=\"1\"/>";
    };
    // Each group needs all eight directions. The companion's groups 0, 1, 2 and 4 make 32 clips,
    // and the single standing clip brings the layout to 33.
    for (int group : groups)
        for (int d = 0; d < 8; ++d) clip(1000 + 100 * group + d);
    clip(single);
    return text + "</screen>";
}

// Only these names exist for the sound manager, so a sound that a test wants to count has to be
// listed here. Two companion voices are listed, which is why the work test checks just the common
// start of the name.
const char* const kSoundNames[] = {"person_frenky_1", "person_frenky_2", "game_master_repair", "game_frenky_tower",
                                   "game_resource_pickup"};

// The shared ground of the companion's and the master's tests: skins, pictures and sounds come
// from memory, while persons, roads and the order queue are the real ones. A test lays roads
// first, then spawns a person, then orders a target and steps time until the job changes.
class CompanionJobsTest : public JobTest {
protected:
    void SetUp() override {
        JobTest::SetUp();
        // The skins have to be in the memory files before Companion or Master spawns anybody,
        // because the clips that the tests compare come from these layouts.
        memory.files[CFrenky::kDefaultSkin] = Layout({0, 1, 2, 4}, CFrenky::kAnimationTag);
        memory.files[CMaster::kDefaultSkin] = Layout({0, 1, 3}, CMaster::kStandingTag);
        for (int frame : kFrames) memory.files["images/person/test/clip/" + std::to_string(frame) + ".png"] = kPixel;
        memory.files["images/person/shadow.png"] = kPixel;
        services.cache = &memoryCache;
        services.files = &memory;
        sounds.Init(
            [](const std::string& path) -> QVX::SSoundFile {
                // The sound list is the one file the loader knows. Every other path, such as the
                // s.ogg named by each sound, gets an empty answer, which is enough because the
                // audio device is a null one.
                if (path != "list.xml") return {};
                auto text = std::make_shared<std::string>("<sounds>");
                for (const char* name : kSoundNames) *text += std::string("<sound name='") + name + "' path='s.ogg'/>";
                *text += "</sounds>";
                // The shared pointer goes along as the third part to keep the text alive. With the
                // raw pointer and size alone, the bytes would be freed as soon as this function
                // returned.
                return {reinterpret_cast<const uint8_t*>(text->data()), text->size(), text};
            },
            nullptr, QVX::platform::CreateNullAudioDevice());
        // The list is read through the loader given to Init, so this call cannot come before it.
        sounds.LoadSounds("list.xml");
        Road().SetFieldLayer(layer);
        // The queue is a single instance shared by the whole test program, so an order left by an
        // earlier test would otherwise be handed to this test's persons.
        CGameActionManager::GetInstance()->Reset();
    }
    void TearDown() override {
        // The queue is emptied while the targets its orders point to still exist. The memory cache
        // is released last, after the base class has cleared away the widgets that use its
        // pictures.
        CGameActionManager::GetInstance()->Reset();
        JobTest::TearDown();
        memoryCache.ReleaseUnused();
    }
    // Points at the positions with the step scripts "p<id>", and the roads between them both ways.
    void Roads(const std::vector<Vector>& positions, const std::vector<std::pair<int, int>>& links) {
        for (const Vector& at : positions) {
            SGamePoint* point = Road().AddPoint(at);
            // The script text carries the point's id, so the recorded scripts spell out the route
            // walked: "p0", "p1" means that points 0 and 1 were stepped on in that order and
            // nothing else.
            point->stepScript = "p" + std::to_string(point->id);
        }
        // The links name points by id, so all points have to be added before the first link. Each
        // pair is linked twice, since a link leads one way and the persons must also get home.
        for (const auto& [a, b] : links) {
            Road().AddLink(a, b);
            Road().AddLink(b, a);
        }
    }
    // The companion at point 0: standing in the open, or living in its house.
    CFrenky* Companion(bool activated) {
        if (activated)
            Road().ActivateFrenkyFast(Road().GetPoint(0));
        else
            Road().SpawnFrenky(MakeTarget(0, false, 1));
        // The road hands back a general person, and the cast gives null if it is of another class.
        // The house used above is a plain target standing on point 0.
        return dynamic_cast<CFrenky*>(Road().GetFrenky());
    }
    CMaster* Master(bool activated) {
        Road().SpawnMaster(MakeTarget(0, false, 1), activated);
        return dynamic_cast<CMaster*>(Road().GetMaster());
    }
    FakePost* MakePost(int pointId, const Vector& at) {
        FakePost* post = FakePost::Create();
        made.push_back(post);
        post->guard = FakeGuard::Create();
        made.push_back(post->guard);
        // Guard and post have to know each other before MoveTo, which moves the guard through the
        // post. Both are children of the layer rather than of one another, so each has its own
        // place to be set.
        post->guard->post = post;
        layer->AddChild(post);
        layer->AddChild(post->guard);
        post->MoveTo(Road().GetPoint(pointId), at);
        return post;
    }
    void Order(IFieldObject* target, int kind, int performer = CGameActionManager::Performer_Companion) {
        // The assertion leaves only this helper, not the calling test, which then fails at its
        // next check. The price is not looked at here; the helper only needs the queue to accept
        // the order.
        ASSERT_TRUE(CGameActionManager::GetInstance()->AddAction(target, kind, performer));
        // An update of zero seconds hands the order to its performer if that one is free, without
        // letting time pass. So a test can check the new job right after this call, before the
        // first step.
        CGameActionManager::GetInstance()->Update(0.0f);
    }
    // An order counts as queued while its performer is still walking to it and leaves the queue
    // when the work starts. With one order walked to and one waiting, this gives 2.
    static size_t Queued() { return CGameActionManager::GetInstance()->GetQueue().size(); }
    size_t Played(const std::string& name) const { return size_t(std::count(sounds.played.begin(), sounds.played.end(), name)); }

    MemoryFileSystem memory;
    QVX::CTextureManager memoryTextures;
    // The cache is built on the two members above it, so it has to be declared after them. Members
    // are destroyed in reverse, which takes the cache down first.
    QVX::CResourceManager memoryCache{memory, &memoryTextures};
};

// Mended: the chase searches again at every point without running a point's step script twice.
TEST_F(CompanionJobsTest, PostTwoPointsAwayIsReachedStraightForTheLastStretch) {
    Roads({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {{0, 1}, {1, 2}});
    CFrenky* frenky = Companion(true);
    // The guard stepped off its point on its patrol.
    FakePost* post = MakePost(2, {200, 100, 0});
    // Order kind 15 sends the companion to a guard's post, kind 16 to a mummy's. The two differ in
    // when the route is searched again, as the chase tests below show.
    Order(post, 15);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_ToGuardPost);
    EXPECT_FALSE(frenky->IsFree());
    ASSERT_TRUE(WalkUntil(frenky, [&] { return frenky->GetMovementKind() == CPerson::Movement_Straight; }));
    // The straight stretch begins at point 1, the last point before the post's own. From (100, 0)
    // to (200, 100) the way goes equally right and down, which is direction 3 when up is 0 and
    // right is 2.
    EXPECT_EQ(frenky->GetCurrentPointId(), 1);
    // Walking down-right, to where the post stands, not to its road point.
    EXPECT_EQ(frenky->GetCurrentClip(), frenky->GetClip(CFrenky::Group_Walk, 3));
    ASSERT_TRUE(WalkUntil(frenky, [&] { return post->starts > 0; }));
    EXPECT_EQ(frenky->GetPosition(), Vector(200, 100, 0));
    // There is no "p2": the companion leaves the road at point 1 and ends exactly where the post
    // stands, 100 below point 2.
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"p0", "p1"}));
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_FightGuard);
    EXPECT_FALSE(frenky->IsFree());
    EXPECT_EQ(post->guard->faced, std::vector<CBaseWidget*>{frenky});
    EXPECT_EQ(frenky->GetCurrentClip(), frenky->GetClip(CFrenky::Group_Attack, frenky->GetDirection()));
    EXPECT_EQ(Queued(), 0u);
}

// A road with a fork at point 1: on to 2 and 3, or down to 4, 5 and 6.
class CompanionChaseTest : public CompanionJobsTest {
protected:
    void SetUp() override {
        CompanionJobsTest::SetUp();
        Roads({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {100, 100, 0}, {100, 200, 0}, {100, 300, 0}},
              {{0, 1}, {1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 6}});
    }
};

TEST_F(CompanionChaseTest, GuardThatWalkedOnIsFollowedFromTheNextPoint) {
    CFrenky* frenky = Companion(true);
    FakePost* post = MakePost(3, {300, 0, 0});
    Order(post, 15);
    // The route is fixed when the order is taken. The post is moved only after this check, so the
    // companion starts out on a route that is already out of date.
    ASSERT_EQ(frenky->GetPath(), (std::vector<int32_t>{0, 1, 2, 3}));
    post->MoveTo(Road().GetPoint(6), {100, 300, 0});
    ASSERT_TRUE(WalkUntil(frenky, [&] { return post->starts > 0; }));
    // At point 1 the new search turns the companion down to 4 and 5, so 2 and 3 are not stepped
    // on. The last stretch to the post at point 6 is walked straight, which leaves out "p6".
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"p0", "p1", "p4", "p5"}));
    EXPECT_EQ(frenky->GetPosition(), Vector(100, 300, 0));
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_FightGuard);
}

// A mummy is searched again only at the end of the route, and fought once the companion stands
// within its post's outline.
TEST_F(CompanionChaseTest, MummyThatMovedOnIsSearchedAgainAtTheRouteEndAndFoughtAtItsOutline) {
    CFrenky* frenky = Companion(true);
    FakePost* post = MakePost(3, {300, 0, 0});
    // The outline is centred on the post, so at (100, 300) a height of 40 reaches from y 280 to
    // 320. Coming down from point 5, the companion enters it at 280, and the bounds below allow
    // less than 4 units for the last step.
    post->SetSize(Vector(40, 40, 0));
    Order(post, 16);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_ToMummyPost);
    post->MoveTo(Road().GetPoint(6), {100, 300, 0});
    ASSERT_TRUE(WalkUntil(frenky, [&] { return post->starts > 0; }));
    // The old route is walked to its end at 3 before the new search leads back over 2 and 1 and
    // down to 4 and 5. Point 3 ends one route and begins the next, yet its script is listed once.
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p2", "p1", "p4", "p5"}));
    EXPECT_GT(frenky->GetPosition().y, 280.0f);
    EXPECT_LT(frenky->GetPosition().y, 284.0f);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_FightMummy);
    EXPECT_EQ(post->guard->faced, std::vector<CBaseWidget*>{frenky});
}

// One kind of fight, and whether the companion stands in the open or lives in its house. The last
// field lists the calls of FaceAttacker in order, with true for a null attacker.
struct FightCase {
    const char* name;
    int kind;
    bool activated;
    int fightJob;
    // A guard is also let go of its fight; a mummy is not asked.
    std::vector<bool> facedNull;
};
std::ostream& operator<<(std::ostream& out, const FightCase& c) { return out << c.name; }

class CompanionFightTest : public CompanionJobsTest, public ::testing::WithParamInterface<FightCase> {};

TEST_P(CompanionFightTest, FightEndsWithThePostsPersonGoneAndTheCompanionHome) {
    const FightCase& c = GetParam();
    Roads({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {{0, 1}, {1, 2}});
    CFrenky* frenky = Companion(c.activated);
    FakePost* post = MakePost(2, {200, 0, 0});
    Order(post, c.kind);
    ASSERT_TRUE(WalkUntil(frenky, [&] { return post->starts > 0; }));
    EXPECT_EQ(frenky->GetJob(), c.fightJob);
    // The fight is on: giving up now would refund work that is running.
    frenky->CancelAction();
    EXPECT_EQ(frenky->GetJob(), c.fightJob);

    post->Complete();
    EXPECT_EQ(post->guard->disappeared, 1);
    std::vector<bool> nulls;
    // The calls are reduced to null or not, because the table is built before any companion
    // exists. A guard gives {false, true}: faced by the companion, then let go. A mummy gives
    // {false}.
    for (CBaseWidget* attacker : post->guard->faced) nulls.push_back(attacker == nullptr);
    EXPECT_EQ(nulls, c.facedNull);
    // Its own vanishing did not undo the fight that made it vanish.
    EXPECT_FALSE(post->guard->cancelled);
    EXPECT_EQ(post->refunds, 0);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_WalkHome);
    // On the way home the companion is free again, so a new order could already take it. The
    // action has to be gone by then, or the finished order would still hang on it.
    EXPECT_TRUE(frenky->IsFree());
    EXPECT_EQ(frenky->GetAction(), nullptr);
    // Home lies to the left of x 200, and left is direction 6.
    EXPECT_EQ(frenky->GetCurrentClip(), frenky->GetClip(CFrenky::Group_Walk, 6));
    ASSERT_TRUE(WalkHome(frenky));
    EXPECT_EQ(frenky->GetPosition(), Vector(0, 0, 0));
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_Home);
    EXPECT_TRUE(frenky->IsFree());
    // At home, a companion living in its house is hidden inside it, while an activated one stays
    // in sight and stands.
    EXPECT_EQ(frenky->IsVisible(), c.activated);
    if (c.activated) {
        EXPECT_EQ(frenky->GetCurrentClip(), frenky->GetAnimation());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanionFightTest,
                         ::testing::Values(FightCase{"guard_activated", 15, true, CFrenky::Job_FightGuard, {false, true}},
                                           FightCase{"mummy_in_house", 16, false, CFrenky::Job_FightMummy, {false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mended: the post's person vanishing for another reason cancels the companion's order on it
// (refunded, home); a waiting order on a post leaves the queue refunded; no companion, nothing.
TEST_F(CompanionJobsTest, PostThatVanishesFirstCancelsAndRefundsItsOrder) {
    Roads({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {{0, 1}, {1, 2}});
    FakePost* lone = MakePost(2, {200, 0, 0});
    // No companion exists at this point, so the static call has nobody to ask. It must answer
    // false and refund nothing.
    lone->guard->Disappear();
    EXPECT_FALSE(lone->guard->cancelled);
    EXPECT_EQ(lone->refunds, 0);

    CFrenky* frenky = Companion(false);
    FakePost* walkedTo = MakePost(2, {200, 0, 0});
    FakePost* waiting = MakePost(1, {100, 0, 0});
    Order(walkedTo, 15);
    // The first order takes the free companion, so this one can only wait. That gives both
    // situations at once: an order being walked to and one that still lies in the queue.
    Order(waiting, 15);
    // Past x 50 the companion is between points 0 and 1, so the later cancelling hits it in the
    // middle of a stretch and not on a point.
    ASSERT_TRUE(WalkUntil(frenky, [&] { return frenky->GetPosition().x > 50.0f; }));
    ASSERT_EQ(Queued(), 2u);

    // The waiting post goes first, to show that only its own order leaves. The companion keeps its
    // job, and the count drops from 2 to 1.
    waiting->guard->Disappear();
    EXPECT_TRUE(waiting->guard->cancelled);
    EXPECT_EQ(waiting->refunds, 1);
    EXPECT_EQ(Queued(), 1u);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_ToGuardPost);

    walkedTo->guard->Disappear();
    EXPECT_TRUE(walkedTo->guard->cancelled);
    EXPECT_EQ(walkedTo->refunds, 1);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(frenky->GetAction(), nullptr);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_WalkHome);
    EXPECT_TRUE(frenky->IsFree());
    ASSERT_TRUE(WalkHome(frenky));
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_Home);
    EXPECT_FALSE(frenky->IsVisible());
    EXPECT_EQ(walkedTo->starts, 0);
}

// The expected outcome of one order kind. The sound counts are totals over the whole order: a
// repair plays its sound at the start and at the end, so 2, and a tower attack plays its own on
// two frames, so also 2.
struct WorkCase {
    const char* name;
    int kind;
    int job;
    CFrenky::EClipGroup group;
    size_t repairSounds;
    size_t towerSounds;
};
std::ostream& operator<<(std::ostream& out, const WorkCase& c) { return out << c.name; }

class CompanionWorkTest : public CompanionJobsTest, public ::testing::WithParamInterface<WorkCase> {};

// The tower, repair and attack orders: the job and the clip facing the target, the tower sound on
// the attack clip's frames 169 and 178 only at a tower, the repair sound at both ends of a repair.
TEST_P(CompanionWorkTest, OrderIsWorkedFacingTheTargetAndEndsWithTheWayHome) {
    const WorkCase& c = GetParam();
    Line({{0, 0, 0}, {100, 0, 0}});
    CFrenky* frenky = Companion(true);
    FakeTarget* target = MakeTarget(1, false, c.kind == 17 ? 1 : 0);
    // The target stands straight above point 1, so facing it is direction 0, whereas the walk
    // there went right in direction 2. The clip check below therefore passes only if the companion
    // turned on arrival.
    target->SetPosition(Vector(100, -60, 0));
    Order(target, c.kind);
    // Searching backwards from position 0 finds the text only at the very start, so this is a test
    // for the prefix. Either voice will do, and it has to be the first sound played.
    EXPECT_EQ(sounds.played.front().rfind("person_frenky_", 0), 0u) << sounds.played.front();
    // The walking jobs follow the order kinds with a fixed distance: 17 gives job 5, 18 gives 6,
    // 19 gives 7 and 20 gives 8. Renumbering either side breaks this.
    EXPECT_EQ(frenky->GetJob(), c.kind - 12);
    ASSERT_TRUE(WalkUntil(frenky, [&] { return target->starts > 0; }));
    EXPECT_EQ(frenky->GetJob(), c.job);
    EXPECT_FALSE(frenky->IsFree());
    EXPECT_EQ(frenky->GetCurrentClip(), frenky->GetClip(c.group, 0));
    EXPECT_EQ(Queued(), 0u);
    // Frames 1, 169 and 178.
    for (int i = 0; i < 3; ++i) frenky->Update(0.101f);
    EXPECT_EQ(Played(CFrenky::kTowerSound), c.towerSounds);

    target->Complete();
    EXPECT_EQ(Played(CFrenky::kRepairSound), c.repairSounds);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_WalkHome);
    EXPECT_TRUE(frenky->IsFree());
    ASSERT_TRUE(WalkHome(frenky));
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_Home);
    EXPECT_EQ(frenky->GetCurrentClip(), frenky->GetAnimation());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CompanionWorkTest,
    ::testing::Values(WorkCase{"tower", 17, CFrenky::Job_AttackTower, CFrenky::Group_Attack, 0, 2},
                      WorkCase{"repair", 18, CFrenky::Job_Working, CFrenky::Group_Repair, 2, 0},
                      WorkCase{"attack", 19, CFrenky::Job_Working, CFrenky::Group_Attack, 0, 0},
                      WorkCase{"dangerous", 20, CFrenky::Job_Working, CFrenky::Group_Dangerous, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanionJobsTest, CompanionKeepsItsDepthOnEveryMoveAndItsShadowOnlyBeforeVersion3) {
    Line({{0, 0, 0}, {0, 30, 0}});
    CFrenky* frenky = Companion(true);
    // A field layer counts as 1000 in the drawing depth, so at height 2.5 the expected layer is
    // 1002, the fraction being cut off.
    frenky->SetFieldLayer(1);
    frenky->GoToPoint(1);
    // Two short steps keep the companion under 8 units, the distance a guard has to move before it
    // is sorted again. The companion's layer must be up to date even so.
    for (int i = 0; i < 2; ++i) frenky->Update(0.02f);
    ASSERT_GT(frenky->GetPosition().y, 0.0f);
    ASSERT_LT(frenky->GetPosition().y, 8.0f);
    EXPECT_EQ(frenky->GetLayer(), int(1000.0f + frenky->GetPosition().y));
    EXPECT_NE(frenky->GetShadow(), nullptr);
    // The version is changed before the next companion is made, since the shadow is settled when a
    // companion is set up. The first one had its shadow under the earlier setting.
    m_app.GetConfigStore().SetInt("morvane_version", 3);
    EXPECT_EQ(Companion(true)->GetShadow(), nullptr);
}

// ---- the master ----

class MasterJobsTest : public CompanionJobsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CompanionJobsTest::SetUp();
        Line({{0, 0, 0}, {100, 0, 0}});
    }
    // Lingering runs out at 2.5 s, not before.
    void Linger(CMaster* master) {
        // Has to be called right after the work ends, before any update, because the countdown is
        // expected to be full. 24 steps of 0.1 s make 2.4 s, and the last step of 0.11 s brings
        // 2.51 s, past the limit despite rounding.
        EXPECT_EQ(master->GetJob(), CMaster::Job_Linger);
        EXPECT_TRUE(master->IsFree());
        EXPECT_FLOAT_EQ(master->GetIdleCountdown(), 2.5f);
        EXPECT_EQ(master->GetCurrentClip(), master->GetStandingClip());
        for (int i = 0; i < 24; ++i) master->Update(0.1f);
        EXPECT_EQ(master->GetJob(), CMaster::Job_Linger);
        master->Update(0.11f);
        EXPECT_EQ(master->GetJob(), CMaster::Job_Home);
        EXPECT_TRUE(master->IsFree());
    }
    // Home: standing in the open when activated, hidden in its house when not.
    void AtHome(CMaster* master, bool activated) {
        ASSERT_TRUE(WalkHome(master));
        EXPECT_EQ(master->GetPosition(), Vector(0, 0, 0));
        // Two jobs share the way back: Job_Home is the walk, Job_AtHome the state after arrival.
        // The master is visible there only if it was activated.
        EXPECT_EQ(master->GetJob(), CMaster::Job_AtHome);
        EXPECT_TRUE(master->IsFree());
        EXPECT_EQ(master->IsVisible(), activated);
        if (activated) {
            EXPECT_EQ(master->GetCurrentClip(), master->GetStandingClip());
        }
    }
};

TEST_P(MasterJobsTest, RepairLingersTwoAndAHalfSecondsThenWalksHome) {
    const bool activated = GetParam();
    CMaster* master = Master(activated);
    EXPECT_EQ(master->IsVisible(), activated);
    FakeTarget* target = MakeTarget(1, false);
    target->SetPosition(Vector(100, -60, 0));
    Order(target, 21, CGameActionManager::Performer_Master);
    EXPECT_EQ(master->GetJob(), CMaster::Job_ToRepair);
    ASSERT_TRUE(WalkUntil(master, [&] { return target->starts > 0; }));
    EXPECT_EQ(master->GetJob(), CMaster::Job_Repairing);
    EXPECT_FALSE(master->IsFree());
    EXPECT_EQ(master->GetCurrentClip(), master->GetClip(CMaster::Group_Repair, 0));
    EXPECT_EQ(Played(CMaster::kRepairSound), 1u);
    target->Complete();
    EXPECT_EQ(Played(CMaster::kRepairSound), 2u);
    Linger(master);
    AtHome(master, activated);
    EXPECT_EQ(target->rewards, 0);
}

// Mended: an activated master hands its load in at home too; the work would be lost otherwise.
TEST_P(MasterJobsTest, CarryBringsTheRewardHomeActivatedOrNot) {
    const bool activated = GetParam();
    CMaster* master = Master(activated);
    FakeTarget* target = MakeTarget(1, true);
    target->SetPosition(Vector(160, 0, 0));
    Order(target, 22, CGameActionManager::Performer_Master);
    EXPECT_EQ(master->GetJob(), CMaster::Job_ToCarry);
    ASSERT_TRUE(WalkUntil(master, [&] { return target->starts > 0; }));
    EXPECT_EQ(master->GetJob(), CMaster::Job_CarryWork);
    EXPECT_EQ(master->GetCurrentClip(), master->GetClip(CMaster::Group_CarryWork, 2));
    target->Complete();
    EXPECT_EQ(master->GetJob(), CMaster::Job_Home);
    // With a load in hand the master is not free on its way, unlike after a repair. Another order
    // taken now would keep it from bringing the load home.
    EXPECT_FALSE(master->IsFree());
    EXPECT_EQ(Played(CMaster::kPickupSound), 1u);
    EXPECT_EQ(master->GetCurrentClip(), master->GetClip(CMaster::Group_Walk, 6));
    AtHome(master, activated);
    // The reward is counted once, and only after the arrival. The target lies right of point 1, so
    // the work clip above faces direction 2, while the walk home uses direction 6.
    EXPECT_EQ(target->rewards, 1);
    EXPECT_EQ(target->rewardAt, nullptr);
}

TEST_P(MasterJobsTest, CarryOfWhatGivesNothingLingersWithoutPickup) {
    CMaster* master = Master(GetParam());
    FakeTarget* target = MakeTarget(1, false);
    Order(target, 22, CGameActionManager::Performer_Master);
    ASSERT_TRUE(WalkUntil(master, [&] { return target->starts > 0; }));
    target->Complete();
    // A target that gives nothing leaves the master with empty hands, so the carry order ends like
    // a repair, with the same lingering, but without either sound.
    EXPECT_EQ(Played(CMaster::kPickupSound), 0u);
    EXPECT_EQ(Played(CMaster::kRepairSound), 0u);
    Linger(master);
    AtHome(master, GetParam());
    EXPECT_EQ(target->rewards, 0);
}

// Both values of the flag are run, since the jobs must go the same way and only the visibility at
// home differs.
INSTANTIATE_TEST_SUITE_P(Activated, MasterJobsTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "activated" : "in_house"); });

}  // namespace
