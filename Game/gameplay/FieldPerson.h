#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/BaseWidget.h"

struct SGamePoint;
struct SGameAction;
class IFieldObject;

// What the field and the persons pool ask of a person on the road. The persons implement it;
// the field lives below them and knows them only through this.
class IFieldPerson {
public:
    virtual QVX::stratum::ui::CBaseWidget* GetWidget() = 0;

    virtual int GetCurrentPointId() const = 0;
    virtual void SetCurrentPointId(int id) = 0;
    // The point the person returns to.
    virtual SGamePoint* GetHomePoint() const = 0;
    virtual void SetHomePoint(SGamePoint* point) = 0;
    // The point left last and the one walked to.
    virtual SGamePoint* GetFromPoint() const = 0;
    virtual void SetFromPoint(SGamePoint* point) = 0;
    virtual SGamePoint* GetToPoint() const = 0;
    virtual void SetToPoint(SGamePoint* point) = 0;

    // 0 out of play, 1 waiting, higher codes are jobs.
    virtual int GetJob() const = 0;
    virtual void SetJob(int job) = 0;
    // Whether the person can take an order.
    virtual bool IsFree() const = 0;
    virtual void SetFree(bool free) = 0;
    // Drops the person's current order.
    virtual void ResetAction() = 0;
    // Loads the person's animation screen file; persons without skins ignore it.
    virtual void ChangeSkin(const std::string& screenFile) = 0;

    virtual bool IsActivated() const = 0;
    virtual void SetActivated(bool activated) = 0;
    // ---- what the order queue asks ----
    // The order the dispatcher hands over (a worker puts its marker up when asked to).
    virtual void TakeAction(std::shared_ptr<SGameAction> action, bool marker) = 0;
    virtual void SetPath(const std::vector<int32_t>& route) = 0;
    virtual void PlayRandomVoice() = 0;
    // Routes from where the person stands to the point over the current level's road.
    virtual void GoToPoint(int32_t pointId) = 0;
    // Its drawing layer is this times 1000 plus its y.
    virtual int32_t GetFieldLayer() const = 0;

    // The look of a person brought into play at once: the companion's own animation back on
    // it, the master's first animation.
    virtual void ShowActiveLook() = 0;
    // The object of the order the person is carrying out; none while it has no order.
    virtual IFieldObject* GetActionTarget() const { return nullptr; }

    // ---- what a ride across a funicular asks; a person without a route is never carried ----
    virtual bool IsPointOnPath(int32_t pointId) const {
        (void)pointId;
        return false;
    }
    // While held the route following does not move the person.
    virtual void SetHeld(bool held) { (void)held; }
    // One step along the route, from the point the person was put on.
    virtual void NextPathPoint(bool skipScript) { (void)skipScript; }

protected:
    // Persons are widgets: only the widget registry deletes them.
    ~IFieldPerson() = default;
};
