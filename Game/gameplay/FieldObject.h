#pragma once
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

struct SGamePoint;
class CQuestMark;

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

protected:
    // Objects are widgets: only the widget registry deletes them.
    ~IFieldObject() = default;
};
