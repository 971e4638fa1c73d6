#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

struct SGamePoint;
struct SGameAction;
struct SObjectConfig;
struct SItemCount;
class CQuestMark;
class IPostPerson;

namespace QVX::stratum::ui {
class CBaseWidget;
}

// A list of (item id, count) that a cost check fills with what lacks.
using MissingList = std::vector<std::pair<std::string, int>>;

// What the field asks of an object standing on the road. The field objects implement it; the
// field lives below them and knows them only through this.
class IFieldObject {
public:
    // The road point the object stands on; none for an object on a link until the loader gives it one.
    virtual SGamePoint* GetPoint() const = 0;
    virtual void SetPoint(SGamePoint* point) = 0;
    // The ends of the link an object without a road point stands on, and its place along it
    // from p1 (0) to p2 (1).
    virtual SGamePoint* GetP1() const = 0;
    virtual SGamePoint* GetP2() const = 0;
    virtual float GetPercent() const = 0;
    // An available object blocks the routes through its point.
    virtual bool IsAvailable() const = 0;
    // 1 for buildings, 0 for other objects.
    virtual int GetObjectClass() const = 0;
    // The object's type id, for messages.
    virtual std::string GetResourceId() const = 0;
    // True when the object's cost can be paid (and then, unless check only, takes it); false
    // with the lacking items in `missing`.
    virtual bool PayRequirements(MissingList& missing, bool checkOnly) = 0;
    virtual CQuestMark* GetQuestMark() const = 0;

    // ---- what the level loader asks, in the order it asks ----
    // The image set folder of the level.
    virtual void SetSkin(const std::string& skin) = 0;
    // Reads the object's "object" element of the level's road file; placement ids are resolved
    // against the current in-game scene's field.
    virtual void LoadFromNode(const pugi::xml_node& node) = 0;
    // Binds the type's record of the object configuration (size, bounds, marks, costs).
    virtual void UpdateRequirements() = 0;
    virtual int GetFieldLayer() const = 0;
    // Lua run once with `this` as the object right after the loader listed it.
    virtual std::string GetInitScript() const = 0;

    // ---- what the order queue and the persons ask; neutral for an object that does no work ----
    using WorkCallback = std::function<void()>;
    // The type's record key (the resource id with a variant suffix).
    virtual std::string GetDescriptionId() const { return GetResourceId(); }
    virtual const SObjectConfig* GetTemplate() const { return nullptr; }
    // The object's current order, shared with the queue and the person who takes it.
    virtual const std::shared_ptr<SGameAction>& GetExtraValue() const {
        static const std::shared_ptr<SGameAction> none;
        return none;
    }
    virtual void SetExtraValue(std::shared_ptr<SGameAction> action) { (void)action; }
    // Gives back what the order cost.
    virtual void RefundRequirements() {}
    // The route search found this object in the way.
    virtual void PlayBlockedEffect() {}
    // One work stroke of a person.
    virtual void OnHit() {}
    // Work begins; `done` runs when it completes (at once for an object without work).
    virtual void StartWork(WorkCallback done) {
        if (done) done();
    }
    virtual void ResetWork() {}
    virtual bool IsTaked() const { return false; }
    // Whether taking the object gives anything to carry home.
    virtual bool HasGives() const { return false; }
    // Hands the reward in; `at` is where the pop-ups show, null for the house.
    virtual void GiveReward(QVX::stratum::ui::CBaseWidget* at) { (void)at; }
    // Hands in a list carried home when the object's record changed while the person was away.
    virtual void GiveItems(const std::vector<SItemCount>& items) { (void)items; }
    // A guard or mummy post's person, which carries the post's order arrow; none for other objects.
    virtual QVX::stratum::ui::CBaseWidget* GetPerson() const { return nullptr; }
    // A post's guard or mummy, given by the person right after it made the post.
    virtual IPostPerson* GetPostPerson() const { return nullptr; }
    virtual void SetPerson(IPostPerson* person) { (void)person; }
    // A building's damage flag: while set, its finished work takes a level instead of adding one.
    virtual void SetDamaged(bool damaged) { (void)damaged; }
    // Hides the selection marks; with keepPanel the info panel stays.
    virtual void HideSelection(bool keepPanel) { (void)keepPanel; }
    virtual void SetTaked(bool taken) { (void)taken; }
    // "base", or "scripted" for an object whose scripts make its behaviour.
    virtual std::string GetBehaviour() const { return "base"; }
    // The sound a scripted object's hit plays; empty for the others.
    virtual std::string GetHitSound() const { return std::string(); }
    // A building's marks of whether its next level can be paid now; nothing for other objects.
    virtual void UpdateReadyMarks(bool withEffects) { (void)withEffects; }
    // The stock changed under the hovered object: its selectors are hidden and it is selected
    // again, so its colour follows; nothing for objects without selectors.
    virtual void RefreshSelection() {}

    // ---- what the booster buttons ask of the buildings; nothing for other objects ----
    // The building kind (1 home, 2 producer, 3 cellar ...); -1 for an object that is none.
    virtual int GetBuildingKind() const { return -1; }
    virtual int GetBuildingLevel() const { return 0; }
    // Hands the waiting product out without a worker; true when one was handed out.
    virtual bool TakeProduct(bool force) { (void)force; return false; }
    // The running production cycle ends on the next frame; true when one was running.
    virtual bool FinishProductionNow() { return false; }
    // The next level at once, without cost; true when it could be taken.
    virtual bool CompleteUpgradeNow() { return false; }
    // The home building's parachute delivery.
    virtual void DeliverResource() {}

protected:
    // Objects are widgets: only the widget registry deletes them.
    ~IFieldObject() = default;
};
