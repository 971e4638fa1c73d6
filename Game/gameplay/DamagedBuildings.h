#pragma once
#include <vector>

class IFieldObject;

// The buildings guards are on their way to or working: one guard a building, across towers.
// Process-wide; a new in-game scene starts it empty.
class CDamagedBuildings {
public:
    static bool IsListed(const IFieldObject* building);
    static void List(const IFieldObject* building);
    static void Unlist(const IFieldObject* building);
    static void Clear();

private:
    static std::vector<const IFieldObject*>& Buildings();
};
