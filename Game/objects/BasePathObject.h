#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gameplay/FieldObject.h"
#include "gameplay/ObjectConfig.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::ui {
class CClipWidget;
class CImageWidget;
class CSliderWidget;
}  // namespace QVX::stratum::ui

struct SGameAction;
class CHelpMark;
class IInfoPanelLines;

// A thing standing on the road: where it stands, what it is, whether it still blocks, what it
// costs, its looks, its marks and the order it is waiting for.
class CBasePathObject : public QVX::stratum::ui::CBaseWidget, public IFieldObject {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using Callback = std::function<void()>;

    static constexpr const char* kProgressBarLayout = "xml/sliders/game_progress.xml";
    // Scale of the looks container, and of the selectors on every axis.
    static constexpr float kLooksScale = 0.75f;
    // A template-less object without a scene (the editor) is hit in a box of this side.
    static constexpr float kEditorHitSide = 64.0f;
    // Developer keys.
    static constexpr int kOutlineKey = 71;  // G
    static constexpr int kShiftKey = 16;
    static constexpr int kCtrlKey = 17;
    static constexpr int kLeftKey = 37;
    static constexpr int kUpKey = 38;
    static constexpr int kRightKey = 39;
    static constexpr int kDownKey = 40;
    // Held with "cheats" set, every cost passes.
    static constexpr int kFreeCostKey = 84;  // T
    // Pop-up placements: at the house, or at the object or widget named.
    static constexpr int kPopupAtHouse = 0;
    static constexpr int kPopupAtWidget = 2;

    static CBasePathObject* Create();

    // Defaults and the children: progress bar, red, orange and green selectors, the looks
    // container, the quest mark and the help mark, in this order.
    void Init() override;

    // Reads the object's "object" element; placement ids are checked against the current
    // scene's field, and one outside its point list is reported and left out.
    void LoadFromNode(const pugi::xml_node& node) override;
    // Places an object that has no level node (a building's product).
    void PlaceOnPoint(SGamePoint* point);
    // Binds the template of the description id; sizes the object and places its marks.
    void UpdateRequirements() override;

    // Polygon of the template (mirrored when flipped), else its bounds (strict), else, without
    // a scene, a 64 by 64 box.
    bool HitTest(const QVX::Vector& point) override;
    // Hands the progress bar and the help mark to the scene's overlay.
    void OnAddedToParent() override;
    // The polygon or bounds outline while "cheats" is set and G is held.
    QVX::stratum::ui::ReturnCodes DrawAfterChildren(QVX::CRenderState& state) override;

    // The object's listener, installed when it is placed.
    QVX::stratum::ui::ReturnCodes HandleEvent(QVX::stratum::ui::CBaseWidget_EventType kind,
                                              const QVX::stratum::ui::CBaseWidget_EventData& data);
    // The editor's flip key.
    void ToggleFlip();
    // Flashes red and swells twice: this object blocked the route just shown.
    void PlayBlockedEffect() override;
    // Fades and shrinks the widget away; the object's hide queue meanwhile.
    void HideResource(Widget* widget);
    Widget* GetObjectContainer() const { return m_container; }
    QVX::stratum::helpers::CActionQueue* GetHideQueue() const { return m_hideQueue; }
    // A running fade of HideResource stopped and dropped, for an object shown again.
    void StopHideEffect();
    // Run after the done callback whenever the object's work completes (a building's product).
    void SetTakenCallback(Callback taken) { m_takenCallback = std::move(taken); }
    QVX::stratum::ui::CSliderWidget* GetProgressBar() const { return m_progressBar; }
    QVX::stratum::ui::CImageWidget* GetRedSelector() const { return m_redSelector; }
    QVX::stratum::ui::CImageWidget* GetOrangeSelector() const { return m_orangeSelector; }
    QVX::stratum::ui::CImageWidget* GetGreenSelector() const { return m_greenSelector; }
    // Null until UpdateRequirements.
    const SObjectConfig* GetTemplate() const override { return m_template; }
    bool IsWorking() const { return m_working; }
    // Replaces the template's gives list; null for none.
    void SetGivesOverride(const std::vector<SItemCount>* gives) { m_givesOverride = gives; }
    const std::vector<SItemCount>* GetGivesOverride() const { return m_givesOverride; }

    // The quest mark shown, and the object listed among the field's quest objects.
    void ActivateQuestMark();
    void DeActivateQuestMark();
    // Ready while the object's cost can be paid.
    void UpdateQuestMarkState();
    // The help mark over (or, near the top, under) the visible quest mark.
    void UpdateHelpMarkPosition();

    // Hover: one selector by the route from the house (red: none) and the cost (orange: not
    // payable now, green: payable); the object becomes the selected one unless it is or a
    // hovered object in front of it is.
    virtual void ShowSelection();
    void HideSelection(bool keepPanel) override;
    // The hover panel's description of the object: title, the hooks' lines, needs, gives, info.
    void FillInfoPanel(IInfoPanelLines& panel);
    // Puts back what the cost took: the stock with its goals, the items without theirs.
    void RefundRequirements() override;
    // Work of the template's take time; none completes at once. The done callback runs when
    // the work completes.
    void StartWork(Callback done) override;
    // Work started by a script, without a done callback.
    virtual void Take();
    // The work step: the bar, and completion once the work time reaches the take time.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // A person hands in what it carried: the same rules as the reward, pop-ups at the house.
    void GiveItems(const std::vector<SItemCount>& items) override;
    // Whether the template gives anything.
    bool HasGives() const override;

    // ---- shared by the object classes ----
    // The work step's speed: the working bonus's factor while it runs, times the "boots"
    // booster's effect while that runs; 1 until their managers exist.
    virtual float GetWorkSpeedFactor() const;
    // Objects loaded without an in-game scene were loaded by the scene editor.
    static bool IsEditorOpen();
    // An image of the shared placeholder texture, for looks that could not be read.
    static QVX::stratum::ui::CImageWidget* CreatePlaceholderImage();
    // The named clip of a clip file; one that cannot be read (reported by the cache or the
    // clip) holds the placeholder image instead.
    static QVX::stratum::ui::CClipWidget* CreateClip(const std::string& file, const std::string& name);

    // ---- the object's own virtual operations ----
    // Builds the looks; the node is empty for an object placed on a point.
    virtual void LoadVisuals(const pugi::xml_node& node);
    // Appends "flip" and the six scripts.
    virtual void SaveToNode(pugi::xml_node& node);
    // The template key and the info panel title: the resource id unless a class adds to it.
    std::string GetDescriptionId() const override;
    virtual void OnClick() {}
    // One work stroke of a person.
    void OnHit() override {}
    virtual void OnWorkStarted() {}
    virtual void OnWorkDone() {}
    virtual void OnRewardGiven() {}
    // The base object needs nothing.
    bool PayRequirements(MissingList& missing, bool checkOnly) override;
    // The reward to the widget, or to the house when null.
    void GiveReward(Widget* at) override;
    void ResetWork() override;
    // Whether the object blocks the routes through its point; the base object does not.
    bool IsAvailable() const override { return false; }
    virtual void FillInfoPanelTop(IInfoPanelLines* panel, int& line) { (void)panel, (void)line; }
    virtual void FillInfoPanelBottom(IInfoPanelLines* panel, int& line) { (void)panel, (void)line; }

    SGamePoint* GetPoint() const override { return m_point; }
    void SetPoint(SGamePoint* point) override { m_point = point; }
    // The ends of the link an object without a road point stands on, and its place along it
    // from p1 (0) to p2 (1).
    SGamePoint* GetP1() const override { return m_p1; }
    virtual void SetP1(SGamePoint* point) { m_p1 = point; }
    SGamePoint* GetP2() const override { return m_p2; }
    virtual void SetP2(SGamePoint* point) { m_p2 = point; }
    void SetLink(SGamePoint* p1, SGamePoint* p2, float percent);
    std::string GetResourceId() const override { return m_resourceId; }
    virtual void SetResourceId(const std::string& id) { m_resourceId = id; }
    virtual float GetTakeTime() const { return m_takeTime; }
    virtual void SetTakeTime(float seconds) { m_takeTime = seconds; }
    virtual float GetWorkTime() const { return m_workTime; }
    virtual void SetWorkTime(float seconds) { m_workTime = seconds; }
    bool IsTaked() const override { return m_taken; }
    void SetTaked(bool taken) override { m_taken = taken; }
    // The flag only; ToggleFlip mirrors the looks.
    virtual bool IsFlipped() const { return m_flipped; }
    virtual void SetFlipped(bool flipped) { m_flipped = flipped; }
    virtual std::string GetSkin() const { return m_skin; }
    void SetSkin(const std::string& skin) override { m_skin = skin; }
    float GetPercent() const override { return m_percent; }
    virtual void SetPercent(float percent) { m_percent = percent; }
    // The object's current order, shared with the order queue and the person who takes it.
    const std::shared_ptr<SGameAction>& GetExtraValue() const override { return m_extraValue; }
    void SetExtraValue(std::shared_ptr<SGameAction> action) override { m_extraValue = std::move(action); }
    int GetFieldLayer() const override { return m_fieldLayer; }
    virtual void SetFieldLayer(int layer) { m_fieldLayer = layer; }
    int GetObjectClass() const override { return m_objectClass; }
    virtual void SetObjectClass(int objectClass) { m_objectClass = objectClass; }
    // "base", or "scripted".
    std::string GetBehaviour() const override { return m_behaviour; }
    virtual void SetBehaviour(const std::string& behaviour) { m_behaviour = behaviour; }
    virtual bool IsCheatMode() const { return m_cheatMode; }
    virtual void SetCheatMode(bool cheats) { m_cheatMode = cheats; }
    // The info panel then leaves out needs, gives and info.
    virtual bool IsHideRequirements() const { return m_hideRequirements; }
    virtual void SetHideRequirements(bool hide) { m_hideRequirements = hide; }
    virtual bool IsShowInfoPanel() const { return m_showInfoPanel; }
    virtual void SetShowInfoPanel(bool show) { m_showInfoPanel = show; }
    std::string GetInitScript() const override { return m_initScript; }
    virtual void SetInitScript(const std::string& script) { m_initScript = script; }
    virtual std::string GetClickScript() const { return m_clickScript; }
    virtual void SetClickScript(const std::string& script) { m_clickScript = script; }
    virtual std::string GetBeforeTakeScript() const { return m_beforeTakeScript; }
    virtual void SetBeforeTakeScript(const std::string& script) { m_beforeTakeScript = script; }
    // Kept and saved for the editor; never run.
    virtual std::string GetHitScript() const { return m_hitScript; }
    virtual void SetHitScript(const std::string& script) { m_hitScript = script; }
    virtual std::string GetAfterTakeScript() const { return m_afterTakeScript; }
    virtual void SetAfterTakeScript(const std::string& script) { m_afterTakeScript = script; }
    virtual std::string GetStoreScript() const { return m_storeScript; }
    virtual void SetStoreScript(const std::string& script) { m_storeScript = script; }
    CQuestMark* GetQuestMark() const override { return m_questMark; }
    virtual void SetQuestMark(CQuestMark* mark) { m_questMark = mark; }
    virtual CHelpMark* GetHelpMark() const { return m_helpMark; }
    virtual void SetHelpMark(CHelpMark* mark) { m_helpMark = mark; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CBasePathObject() = default;
    ~CBasePathObject() override;

    // Runs one of the object's scripts with `this` as the object; an empty one is not run.
    void RunScript(const std::string& script);
    // The immediate end of work: taken, finished looks, "after_take", the callbacks.
    void CompleteWork();
    // The end of work in the work step: finished looks first, then taken.
    void FinishWork();

    // 1 for buildings.
    int m_objectClass = 0;
    // Set by StartWork, called when the work completes.
    Callback m_doneCallback;
    // Set by a producing building on its product; called after the done callback.
    Callback m_takenCallback;

private:
    // The point of a placement attribute, null (reported) for one outside the field's list.
    SGamePoint* ReadPoint(const pugi::xml_node& node, const char* attribute, const std::string& type) const;
    // The scene's overlay (child 304), or null without a scene.
    static Widget* OverlayContainer();
    // The cheats' arrow keys move the selectors or, with Ctrl, the quest mark.
    void MoveMarkByKey(int keyCode);
    void HideSelectors();
    // The done callback, then the taken callback, then the selected object's colour again.
    void RunCompletionCallbacks();
    // One entry of a reward into the stock (with its trophies) or the inventory.
    void GiveEntry(const SItemCount& entry, int popupPlace, Widget* at);
    // The selected object's selector again: stocks changed.
    static void RefreshSelected();

    SGamePoint* m_point = nullptr;
    SGamePoint* m_p1 = nullptr;
    SGamePoint* m_p2 = nullptr;
    std::string m_resourceId;
    float m_takeTime = 0.0f;
    float m_workTime = 0.0f;
    bool m_taken = false;
    bool m_flipped = false;
    std::string m_skin = "night";
    float m_percent = 0.0f;
    std::shared_ptr<SGameAction> m_extraValue;
    int m_fieldLayer = 0;
    std::string m_behaviour = "base";
    bool m_cheatMode = false;
    bool m_hideRequirements = false;
    bool m_showInfoPanel = true;
    std::string m_initScript;
    std::string m_clickScript;
    std::string m_beforeTakeScript;
    std::string m_hitScript;
    std::string m_afterTakeScript;
    std::string m_storeScript;
    SObjectConfig* m_template = nullptr;
    bool m_working = false;
    // Owned by the building that set it.
    const std::vector<SItemCount>* m_givesOverride = nullptr;
    Widget* m_container = nullptr;
    QVX::stratum::ui::CSliderWidget* m_progressBar = nullptr;
    QVX::stratum::ui::CImageWidget* m_redSelector = nullptr;
    QVX::stratum::ui::CImageWidget* m_orangeSelector = nullptr;
    QVX::stratum::ui::CImageWidget* m_greenSelector = nullptr;
    // What a building's cost test of its next level lacks.
    MissingList m_missing;
    CQuestMark* m_questMark = nullptr;
    CHelpMark* m_helpMark = nullptr;
    QVX::stratum::helpers::CActionQueue* m_hideQueue = nullptr;
};
