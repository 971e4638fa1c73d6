#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "persons/Person.h"

class IFieldObject;
class IPostPerson;

// The companion: attacks guard posts, mummy posts and guard towers, attacks marked objects and
// does its own repairs. Wears one clip at a time out of its layout.
class CFrenky : public CPerson {
public:
    // The companion's clip groups; each holds the eight direction clips of one layout group.
    enum EClipGroup : int32_t { Group_Walk, Group_Attack, Group_Repair, Group_Dangerous, Group_Count };
    // The standing clip, kept off the companion until it stands in the open.
    static constexpr int32_t kAnimationTag = 1300;
    static constexpr const char* kDefaultSkin = "xml/screens/game/frenky.xml";
    static constexpr float kWalkSpeed = 150.0f;
    // Frames of the attack clips that ring the tower sound while a tower is attacked.
    static constexpr int32_t kTowerFrames[] = {169, 178};
    static constexpr const char* kTowerSound = "game_frenky_tower";
    static constexpr const char* kRepairSound = "game_master_repair";
    // The companion's job codes.
    enum EJob : int32_t {
        Job_Home = 1,
        Job_WalkHome = 2,
        Job_ToGuardPost = 3,
        Job_ToMummyPost = 4,
        Job_ToTower = 5,
        Job_ToRepair = 6,
        Job_ToAttack = 7,
        Job_ToDangerous = 8,
        Job_Working = 9,
        Job_FightGuard = 10,
        Job_FightMummy = 11,
        Job_AttackTower = 13,
    };
    // What a completed work leads to: G home, R home after the repair sound, P the post's
    // person vanishes, then home.
    enum ECompletion : int32_t { Completion_G, Completion_R, Completion_P };

    static CFrenky* Create();
    static int32_t ClipTag(EClipGroup group, int32_t direction);

    void Init() override;
    // The route, then an early arrival at the target's outline on the way to a post or a tower.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    void OnMove(const QVX::Vector& position) override;
    void SetDirection(int32_t direction) override;
    // Visible when it walks; the job's arrival when it stops.
    void OnStateChanged() override;
    // On the way to a guard post the route is searched again at every point: the guard walks on.
    void OnPointReached() override;
    // No order, standing still, free and not activated, for a new level.
    void ResetAction() override;

    bool IsActivated() const override { return m_activated; }
    void SetActivated(bool activated) override { m_activated = activated; }
    // The standing clip worn.
    void ShowActiveLook() override;
    // One of the companion's order voices, when the sound exists.
    void PlayRandomVoice() override;
    void SetAction(std::shared_ptr<SGameAction> action);
    void TakeAction(std::shared_ptr<SGameAction> action, bool marker) override {
        (void)marker;
        SetAction(std::move(action));
    }
    // Drops the companion's order (refunded) and walks it home. Nothing without an order or once
    // its work has started: the cost is spent and the work's completion is on the way.
    void CancelAction();
    // The post's person vanished: the field's companion gives up an order on that post it is
    // walking to; an order on it that nobody took yet leaves the queue, refunded, with or without
    // a companion on the field. True when an order was cancelled.
    static bool CancelOrderOnPost(IFieldObject* post);
    // The target called back: its work is done.
    void OnWorkCompleted(ECompletion completion);
    // Builds the look from a layout file.
    void ChangeSkin(const std::string& screenFile) override;
    // Shows the clip as the only one on the companion; the current clip again does nothing.
    void SetAnimation(QVX::stratum::ui::CBaseWidget* clip);
    // Frame callback of the attack clips.
    void PlayTowerSound();

    QVX::stratum::ui::CBaseWidget* GetClip(EClipGroup group, int32_t direction) const;
    QVX::stratum::ui::CBaseWidget* GetAnimation() const { return m_standingClip; }
    QVX::stratum::ui::CBaseWidget* GetCurrentAnimation() const { return m_currentClip; }
    bool IsArrivedAtTarget() const { return m_arrivedAtTarget; }
    const std::string& GetSkin() const { return m_skinPath; }

protected:
    // Frees the clips it took off itself.
    ~CFrenky() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CFrenky() = default;

    void FreeLooks();
    void TakeClips(std::string& missing);
    void ShowClip(EClipGroup group, int32_t direction);
    void ShowFacingTarget(EClipGroup group);
    void Arrive();
    void ArriveHome();
    // The end of the route (or of the straight walk) on the way to a post.
    void ArriveNearPost();
    void FightPost(int32_t fightJob);
    void WorkWith(int32_t job, EClipGroup group, ECompletion completion);
    // A route from here to the post's point: followed, or for the last stretch a straight walk
    // to where the post stands now. `keepSame` leaves a route already being walked alone.
    void ChasePost(bool keepSame);
    void GoHomeWalking();
    IPostPerson* PostPerson() const;

    ClipTable<Group_Count> m_clips{};
    QVX::stratum::ui::CBaseWidget* m_standingClip = nullptr;
    bool m_activated = false;
    bool m_arrivedAtTarget = false;
    // Walking straight to the post's position: its end is the arrival.
    bool m_straightToPost = false;
    std::string m_skinPath;
};
