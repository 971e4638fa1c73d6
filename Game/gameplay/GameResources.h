#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace QVX::stratum::ui {
class CBaseWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// Resource indexes.
enum EResourceType : int {
    E_RESOURCE_FOOD = 0,
    E_RESOURCE_WOOD = 1,
    E_RESOURCE_STONE = 2,
    E_RESOURCE_IRON = 3,
    E_RESOURCE_GOLD = 4,
};

// The level's five base resource counters and their HUD texts (scene tags 400 to 404).
class CGameResources {
public:
    static constexpr int kCount = 5;

    CGameResources();

    // "food" 0 ... "gold" 4; -1 for any other name.
    int GetIndex(const std::string& name) const;
    const std::map<std::string, int32_t>& GetNames() const { return m_names; }
    static std::string GetName(int index);
    // The goal type that counts the resource.
    static int GetTaskType(int index);

    // Finds the counter texts in the scene at any depth.
    void FindWidgets(QVX::stratum::ui::CBaseWidget* scene);
    void Init(int32_t food, int32_t wood, int32_t stone, int32_t iron, int32_t gold);
    void Add(int index, int32_t amount);
    void Spend(int index, int32_t amount);

    int32_t GetCount(int index) const;

    // The script run after each Add: calls the level's "<name>_collected" entry with the total.
    static std::string CollectedHookText(const std::string& name, int32_t total);

private:
    void ShowCount(int index);
    // The base scale, a little smaller from 100 on.
    void ScaleText(int index);

    std::map<std::string, int32_t> m_names;
    std::array<int32_t, kCount> m_counters{};
    float m_baseTextScale = 1.0f;
    std::array<QVX::stratum::ui::CTextWidget*, kCount> m_texts{};
};
