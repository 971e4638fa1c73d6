#pragma once
#include <string>
#include <utility>
#include <vector>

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

protected:
    // Objects are widgets: only the widget registry deletes them.
    ~IFieldObject() = default;
};
