#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Vector.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/ObjectConfig.h"
#include "ui/BaseWidget.h"

struct SGameAction;
class CField;
class CPostLink;
class IFieldObject;

// A walker on the road: where it stands, the route it follows point by point, its job and its
// current order. The subclasses hang their looks and jobs off the hooks below.
class CPerson : public QVX::stratum::ui::CBaseWidget, public IFieldPerson {
public:
    enum EPersonState : int32_t { State_Moving = 1, State_Idle = 2 };
    enum EPersonType : int32_t {
        Type_Plain = 0,
        Type_Morvane = 1,
        Type_Frenky = 2,
        // Guards, mummies and walking NPCs.
        Type_Guard = 3,
        Type_Worker = 4,
        Type_Master = 5,
    };
    enum EMovementKind : int32_t { Movement_Route = 0, Movement_Straight = 1 };

    // A plain person.
    static CPerson* Create();

    // The defaults; the state change already runs a subclass's OnStateChanged.
    void Init() override;
    // The children, then one step along the route unless held.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    // ---- the person's own virtual operations ----
    // Stores the state; a change calls OnStateChanged.
    virtual void SetState(int32_t state);
    void ResetAction() override { m_action.reset(); }
    // A plain person keeps the order; the persons with jobs take it their own way.
    void TakeAction(std::shared_ptr<SGameAction> action, bool marker) override {
        (void)marker;
        m_action = std::move(action);
    }
    // A plain person has no voice.
    void PlayRandomVoice() override {}
    // Before every move of the widget along the route.
    virtual void OnMove(const QVX::Vector& position) { (void)position; }
    // When a new segment's direction differs from the last one.
    virtual void SetDirection(int32_t direction) { (void)direction; }
    virtual void OnStateChanged() {}
    virtual void OnPointReached() {}
    // When the point being left is of another type than the current move mode.
    virtual void SetMoveMode(int32_t pointType) { (void)pointType; }
    SGamePoint* GetFromPoint() const override { return m_fromPoint; }
    void SetFromPoint(SGamePoint* point) override { m_fromPoint = point; }
    SGamePoint* GetToPoint() const override { return m_toPoint; }
    void SetToPoint(SGamePoint* point) override { m_toPoint = point; }
    SGamePoint* GetHomePoint() const override { return m_homePoint; }
    void SetHomePoint(SGamePoint* point) override { m_homePoint = point; }
    virtual int32_t GetPersonType() const { return m_personType; }
    virtual void SetPersonType(int32_t type) { m_personType = type; }
    int32_t GetFieldLayer() const override { return m_fieldLayer; }
    virtual void SetFieldLayer(int32_t layer) { m_fieldLayer = layer; }

    // ---- the route ----
    // Routes from the current point over the current scene's field; without a route the person
    // walks straight to the point. An id outside the field is reported and ignored.
    void GoToPoint(int32_t pointId) override;
    // With fewer than two ids the person is moving, then idle at once, and nothing else changes.
    void SetPath(const std::vector<int32_t>& route) override;
    // A straight walk from the widget's position to the target (x and y only).
    void MoveToPosition(const QVX::Vector& position);
    // One step along the route: the point's step script unless skipped, then the next segment.
    void NextPathPoint(bool skipScript) override;
    // The current point and the position become the point's; an id outside the field is
    // reported and ignored.
    void PlaceAtPoint(int32_t pointId);
    bool IsPointOnPath(int32_t pointId) const override;
    // Toggles the field layer between a and b.
    void SwitchFieldLayer(int32_t a, int32_t b);

    // The direction index (0 up, clockwise) of the segment from -> to among count sectors.
    static int32_t DirectionIndex(const QVX::Vector& from, const QVX::Vector& to, int32_t count);

    int32_t GetState() const { return m_state; }
    int32_t GetDestination() const { return m_destination; }
    int32_t GetDirection() const { return m_direction; }
    int32_t GetLastDirection() const { return m_lastDirection; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    // Along the current segment: 0 at its start, 1 at its end.
    float GetProgress() const { return m_progress; }
    void SetProgress(float progress) { m_progress = progress; }
    bool IsHeld() const { return m_held; }
    void SetHeld(bool held) override { m_held = held; }
    int32_t GetVersion() const { return m_version; }
    int32_t GetMoveMode() const { return m_moveMode; }
    int32_t GetDirectionCount() const { return m_directionCount; }
    const std::vector<int32_t>& GetPath() const { return m_route; }
    int32_t GetRouteIndex() const { return m_routeIndex; }
    int32_t GetMovementKind() const { return m_movementKind; }
    double GetSegmentTime() const { return m_segmentTime; }
    float GetCarriedTime() const { return m_carriedTime; }
    bool HasSpeedEffects() const { return m_speedEffects; }
    void SetSpeedEffects(bool on) { m_speedEffects = on; }

    // ---- what the field asks ----
    QVX::stratum::ui::CBaseWidget* GetWidget() override { return this; }
    int GetCurrentPointId() const override { return m_currentPoint; }
    void SetCurrentPointId(int id) override { m_currentPoint = id; }
    int GetJob() const override { return m_job; }
    void SetJob(int job) override { m_job = job; }
    bool IsFree() const override { return m_free; }
    void SetFree(bool free) override { m_free = free; }
    const std::shared_ptr<SGameAction>& GetAction() const { return m_action; }
    // The clip worn now, the shadow and the configured idle time of a person wearing a layout.
    QVX::stratum::ui::CBaseWidget* GetCurrentClip() const { return m_currentClip; }
    QVX::stratum::ui::CBaseWidget* GetShadow() const { return m_shadow; }
    float GetIdleTime() const { return m_idleTime; }
    IFieldObject* GetActionTarget() const override;
    // What the order's target gave and was called when the order was taken.
    const std::vector<SItemCount>& GetStoredGives() const { return m_storedGives; }
    const std::string& GetStoredDescription() const { return m_storedDescription; }
    float GetIdleCountdown() const { return m_idleCountdown; }

    // Persons without skins, activation or a separate active look ignore these.
    void ChangeSkin(const std::string& screenFile) override { (void)screenFile; }
    bool IsActivated() const override { return false; }
    void SetActivated(bool activated) override { (void)activated; }
    void ShowActiveLook() override {}

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CPerson() = default;
    ~CPerson() override;

    // The level's walking bonus factor while it runs; never while the scene keeps no bonus manager.
    static bool WalkingBonus(float& factor);
    // The walking bonus and the "shoes" booster on a frame's time; 1 while the scene keeps neither.
    static float WalkSpeedFactor();
    // The level's working bonus factor while it runs; never while the scene keeps no bonus manager.
    static bool WorkingBonus(float& factor);
    // A booster's effect while it is active; never while the scene keeps no booster manager.
    static bool BoosterEffect(const char* name, float& effect);
    // Stores the state without OnStateChanged, as a reset does.
    void SetStateQuietly(int32_t state) { m_state = state; }
    // The current scene's field without a report, null outside a level.
    static CField* FieldOrNull();

    // ---- looks shared by the persons that wear a layout ----
    // Bottom centre, hidden, disabled; taken off the person unless kept as a child.
    void PrepareClip(QVX::stratum::ui::CBaseWidget* clip, bool keepAsChild, bool updatable);
    // The shadow image at the configured offsets, scaled, as a child.
    QVX::stratum::ui::CBaseWidget* CreateShadow(const std::string& keyPrefix, float scale);
    // Deletes an emitter the person kept persistent, wherever it is now.
    static void FreePersistent(QVX::stratum::ui::CBaseWidget* widget);
    // Destroys the clips that are no longer children of the person (those still on it go with
    // its children).
    void DestroyDetached(const std::set<QVX::stratum::ui::CBaseWidget*>& clips);
    // A layout's clip tag: 1000 + 100 x the layout group + the direction.
    static int32_t LayoutClipTag(int32_t layoutGroup, int32_t direction) { return 1000 + 100 * layoutGroup + direction; }
    // Eight direction clips for each of a layout's clip groups.
    template <size_t Groups>
    using ClipTable = std::array<std::array<QVX::stratum::ui::CBaseWidget*, 8>, Groups>;
    // The clip of a group and direction; null outside the table.
    template <size_t Groups>
    static QVX::stratum::ui::CBaseWidget* ClipOf(const ClipTable<Groups>& table, int32_t group, int32_t direction) {
        if (group < 0 || size_t(group) >= Groups || direction < 0 || direction >= 8) return nullptr;
        return table[size_t(group)][size_t(direction)];
    }
    // Every clip of the table, once, into the set.
    template <size_t Groups>
    static void CollectClips(const ClipTable<Groups>& table, std::set<QVX::stratum::ui::CBaseWidget*>& clips) {
        for (const auto& group : table)
            for (QVX::stratum::ui::CBaseWidget* clip : group)
                if (clip) clips.insert(clip);
    }
    // How a layout's clip table is taken: the tag of a group's clip in a direction, what is done
    // with each clip found once it is prepared, and the groups left out of it.
    struct SClipTake {
        std::function<int32_t(int32_t group, int32_t direction)> tag;
        std::function<void(int32_t group, QVX::stratum::ui::CBaseWidget* clip)> taken;
        // Prepared with PrepareClip(clip, false, updatable).
        bool updatable = true;
        // A group whose absent tags go unsaid (-1: none).
        int32_t unreported = -1;
        // A group not taken at all, its row left as it is (-1: none).
        int32_t skipped = -1;
    };
    // Each group's eight clips by tag from the children into the table, prepared; the absent tags
    // of the reported groups go into `missing`.
    template <size_t Groups>
    void TakeClipTable(ClipTable<Groups>& table, const SClipTake& take, std::string& missing) {
        TakeClipRows(table.data(), Groups, take, missing);
    }
    // TakeClipTable with every clip on the layer; the absent tags said for the layout at once.
    template <size_t Groups>
    void TakeLayeredClips(ClipTable<Groups>& table, std::function<int32_t(int32_t, int32_t)> tag, int32_t layer,
                          const std::string& who, const std::string& path) {
        std::string missing;
        SClipTake take;
        take.tag = std::move(tag);
        take.taken = [layer](int32_t, QVX::stratum::ui::CBaseWidget* clip) { clip->SetLayer(layer); };
        TakeClipTable(table, take, missing);
        ReportMissingTags(who, path, missing);
    }
    // The layout's standing clip; when it lacks the tag, said in `missing`, an empty clip of that
    // tag stands in as a child, so that the person always has a look to stand in.
    QVX::stratum::ui::CBaseWidget* TakeStandingClip(int32_t tag, std::string& missing);
    // A missing clip shows the walk clip of its direction, a missing walk clip the standing one.
    template <size_t Groups>
    static void FillMissingClips(ClipTable<Groups>& table, size_t walkGroup, QVX::stratum::ui::CBaseWidget* standing) {
        for (size_t d = 0; d < 8; ++d) {
            QVX::stratum::ui::CBaseWidget*& walk = table[walkGroup][d];
            if (!walk) walk = standing;
            for (auto& group : table)
                if (!group[d]) group[d] = walk;
        }
    }
    // Destroys the clips of the table and the extra ones that are no longer children of the person.
    template <size_t Groups>
    void DestroyDetachedClips(const ClipTable<Groups>& table,
                              std::initializer_list<QVX::stratum::ui::CBaseWidget*> extra = {}) {
        std::set<QVX::stratum::ui::CBaseWidget*> clips;
        CollectClips(table, clips);
        for (QVX::stratum::ui::CBaseWidget* clip : extra)
            if (clip) clips.insert(clip);
        DestroyDetached(clips);
    }
    // Shows the clip as the only one worn in place of `current`; with `updatable` the worn clip
    // alone is updated.
    void WearClip(QVX::stratum::ui::CBaseWidget*& current, QVX::stratum::ui::CBaseWidget* clip, bool updatable);
    // The layout file in place of the person's children, its position and layer kept, the idle
    // time read from the configuration key (none for a null key); `takeLooks` picks the new looks from the layout
    // before the person rejoins its parent.
    void ReloadLayout(const std::string& screenFile, const char* idleTimeKey, float& idleTime,
                      const std::function<void()>& takeLooks);
    // WearClip on the current clip, then the clip on the layer and, given a speed, a sprite clip
    // running at it.
    void WearClipOnLayer(QVX::stratum::ui::CBaseWidget* clip, int32_t layer, std::optional<float> speed);
    // " 1200-1207" for a whole group of eight, the single tags otherwise.
    static void AppendMissingTags(std::string& missing, int32_t firstTag, const bool (&absent)[8]);
    // One line for a layout that lacks tags it needs (`missing` as AppendMissingTags writes it);
    // said once per layout path, nothing when none lack.
    static void ReportMissingTags(const std::string& who, const std::string& path, const std::string& missing);
    // field layer x 1000 + y, whole.
    int32_t DepthOf(float y, float extra) const;
    // Moved 8 units of height or more away from its layer: time to re-sort it.
    bool IsRelayerDue(const QVX::Vector& position) const;
    // The post follows to the position; once a re-sort is due, the post just under the person.
    void MoveWithPost(CPostLink& post, const QVX::Vector& position);
    // Idle at once, then a small pop-out: faded, grown a little, shrunk to nothing.
    void PopOut();

    // ---- the current order, shared by the persons with jobs ----
    IFieldObject* Target() const;
    QVX::stratum::ui::CBaseWidget* TargetWidget() const;
    bool TargetGives() const;
    bool TargetIsBuilding() const;
    // Within half the target's width and half its height of it: a large target is reached at its outline.
    bool IsAtTargetOutline() const;
    // The direction index from the person to the target; the current direction without a target widget.
    int32_t DirectionToTarget() const;
    // Routes to the home point; without one it is said and the person stays.
    void GoHome(const char* who);
    // Out of the order queue; the record stays valid for whoever holds it.
    static void HandBack(SGameAction* action);
    // Keeps what the target gives and its record key, for the hand-in at home.
    void KeepTargetRecord(const IFieldObject& target);
    // Back home with the order: the target's reward when its record is the one kept, else the
    // gives list kept; buildings hand out their own results.
    void HandInCarried(const SGameAction& order);
    // Home with the order: it is let go first (the reward may run scripts that reach this
    // person again), then what was carried is handed in.
    void HandInOrder();
    // Free, in the job, for the countdown.
    void StartLinger(int32_t job, float countdown);
    // On the way home, free, in the job.
    void WalkHomeFree(const char* who, int32_t job);
    // The order given up: out of the queue, its cost refunded, the person walking home free in
    // the job. False without an order.
    bool GiveUpOrder(const char* who, int32_t homeJob);
    // Starts the target's work, then hands the order back. `completed` runs when the work ends
    // only while this person is alive and still holds that order.
    void StartTargetWork(std::function<void()> completed);
    // One frame of lingering: true once the countdown ran out while the level goes on.
    bool LingerRunsOut(float seconds);
    // Plays the sound when the sound service has it; a sound the game lacks is skipped quietly.
    static void PlayIfPresent(const std::string& name);

    std::shared_ptr<SGameAction> m_action;
    QVX::stratum::ui::CBaseWidget* m_currentClip = nullptr;
    QVX::stratum::ui::CBaseWidget* m_shadow = nullptr;
    float m_idleTime = 0.0f;
    float m_idleCountdown = 0.0f;

private:
    // The field of the current scene, or null with a report naming the operation.
    static CField* CurrentField(const char* operation);
    void TakeClipRows(std::array<QVX::stratum::ui::CBaseWidget*, 8>* rows, size_t groups, const SClipTake& take,
                      std::string& missing);
    void RunStepScript(const std::string& text);

    int32_t m_destination = 0;
    int32_t m_direction = 0;
    int32_t m_state = 0;
    float m_speed = 0.0f;
    float m_progress = 0.0f;
    bool m_held = false;
    int32_t m_version = 0;
    SGamePoint* m_fromPoint = nullptr;
    SGamePoint* m_toPoint = nullptr;
    SGamePoint* m_homePoint = nullptr;
    int32_t m_personType = 0;
    int32_t m_fieldLayer = 0;
    int32_t m_moveMode = 0;
    int32_t m_currentPoint = 0;
    int32_t m_directionCount = 0;
    std::vector<int32_t> m_route;
    int32_t m_routeIndex = 0;
    QVX::Vector m_segmentVector;
    QVX::Vector m_segmentStart;
    double m_segmentTime = 0.0;
    double m_elapsed = 0.0;
    float m_carriedTime = 0.0f;
    int32_t m_movementKind = 0;
    int32_t m_lastDirection = 0;
    bool m_speedEffects = false;
    // Bumped by every SetPath, so a step can tell that its script gave the person a new route.
    uint32_t m_routeCount = 0;
    int m_job = 0;
    bool m_free = true;
    std::vector<SItemCount> m_storedGives;
    std::string m_storedDescription;
};
