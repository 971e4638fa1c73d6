#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "gameplay/Inventory.h"
#include "scripting/FunicularPoint.h"

struct SGamePoint;

// The plain records scripts make with SGamePoint(), CFunicularPoint() and CInventory(). Scripts
// hold them by reference and the game may keep their addresses (a funicular link names its
// points), so the collector never frees them; they last until the next level reset instead.
class CScriptRecords {
public:
    static CScriptRecords& GetInstance();

    CScriptRecords(const CScriptRecords&) = delete;
    CScriptRecords& operator=(const CScriptRecords&) = delete;

    void Keep(SGamePoint* point);
    void Keep(CFunicularPoint* record);
    void Keep(CInventory* inventory);
    // Frees every record kept; the references scripts still hold turn dead first.
    void Release();
    size_t GetCount() const { return m_points.size() + m_funiculars.size() + m_inventories.size(); }

private:
    CScriptRecords() = default;
    ~CScriptRecords() = default;

    std::vector<SGamePoint*> m_points;
    std::vector<std::unique_ptr<CFunicularPoint>> m_funiculars;
    std::vector<std::unique_ptr<CInventory>> m_inventories;
};
