#pragma once
#include <deque>
#include <string>

#include "core/Color.h"
#include "core/Vector.h"
#include "gameplay/GameTask.h"
#include "ui/BaseWidget.h"

// The level's goal list: a row per goal in the HUD's goal panel (scene child 303), advanced by the
// stock and the inventory; when the last goal is reached the scene hears that all are done.
class CGameTasks : public QVX::stratum::ui::CBaseWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;

    static constexpr const char* kLayoutPath = "xml/screens/Duskmoor/Duskmoor.xml";
    static constexpr const char* kSeparatorTexture = "images/hud/task/separator.png";
    static constexpr int kPanelTag = 303;
    static constexpr int kBarTag = 1001;
    static constexpr int kRowsTag = 1003;
    // How long a reached goal's row fades and the later rows slide.
    static constexpr float kRemoveSeconds = 0.4f;
    // The later separators start their slide a little after the texts.
    static constexpr float kSeparatorSlideDelay = 0.05f;

    // The scene layout's values for the rows; absent ones keep these.
    struct SLayoutValues {
        float separatorX = 0.0f;
        float separatorY = 0.0f;
        std::string font;
        float fontSpacing = 0.0f;
        float fontScale = 0.0f;
        float rightOffset = 0.0f;
        QVX::Color fontColor{0xFFFFFFFFu};
    };

    static CGameTasks* Create();

    // Reads the layout values, finds the goal panel of the current scene and sizes it.
    void Init() override;
    // After a render device change the panel spans from its x position to the canvas's right edge.
    void OnRenderChange(QVX::RenderChangeType type) override;
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    // A goal of type 1 to 6; resource goals start from the stock's counter.
    void Add(int type, int goal);
    // A named goal, current 0.
    void AddCustom(const std::string& name, int count);
    // Progress with the type and the amount.
    void Complete(int type, int amount);
    // The first goal of the type moves by the amount (which may be negative).
    virtual void Progress(int type, int amount);
    // The first goal of the name moves by the amount.
    virtual void CompleteCustom(const std::string& name, int amount);
    // Builds the goal's row on first use, then shows its count and target.
    void UpdateGoalRow(SGameTask& goal);

    const std::deque<SGameTask>& GetGoals() const { return m_goals; }
    const SLayoutValues& GetLayoutValues() const { return m_values; }
    Widget* GetPanel() const { return m_panel; }
    Widget* GetRowContainer() const { return m_rows; }
    float GetPanelWidth() const { return m_panelWidth; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CGameTasks() = default;
    ~CGameTasks() override;

private:
    void ReadLayoutValues();
    // Fades the reached goal out, slides the later rows left and drops it from the list.
    void RemoveReachedGoal(std::deque<SGameTask>::iterator goal);
    // Counts, redraws and removes the goal once it is reached.
    void Advance(std::deque<SGameTask>::iterator goal, int amount);

    std::deque<SGameTask> m_goals;
    Widget* m_panel = nullptr;
    Widget* m_bar = nullptr;
    Widget* m_rows = nullptr;
    float m_panelWidth = 0.0f;
    QVX::Vector m_firstRowPosition{28.0f, 4.0f, 0.0f};
    float m_rowGap = 12.0f;
    SLayoutValues m_values;
    // So a scene without a goal panel is reported once, not for every goal.
    bool m_missingRowsReported = false;
};
