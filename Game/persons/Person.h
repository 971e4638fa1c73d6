#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/FieldPerson.h"
#include "ui/BaseWidget.h"

struct SGameAction;

// A walker on the road: where it stands, where it goes, its job and its current order.
class CPerson : public QVX::stratum::ui::CBaseWidget, public IFieldPerson {
public:
    QVX::stratum::ui::CBaseWidget* GetWidget() override { return this; }

    int GetCurrentPointId() const override { return m_currentPointId; }
    void SetCurrentPointId(int id) override { m_currentPointId = id; }
    // Along the current segment: 0 at the from-point, 1 at the to-point.
    float GetProgress() const { return m_progress; }
    void SetProgress(float progress) { m_progress = progress; }
    SGamePoint* GetHomePoint() const override { return m_homePoint; }
    void SetHomePoint(SGamePoint* point) override { m_homePoint = point; }
    SGamePoint* GetFromPoint() const override { return m_fromPoint; }
    void SetFromPoint(SGamePoint* point) override { m_fromPoint = point; }
    SGamePoint* GetToPoint() const override { return m_toPoint; }
    void SetToPoint(SGamePoint* point) override { m_toPoint = point; }

    int GetJob() const override { return m_job; }
    void SetJob(int job) override { m_job = job; }
    bool IsFree() const override { return m_free; }
    void SetFree(bool free) override { m_free = free; }

    // The current point and the position become those of the current scene's point.
    void PlaceAtPoint(int pointId);
    // Routes from the current point over the current scene's field and follows the route.
    void GoToPoint(int pointId, float speed);
    // With fewer than two points the person is idle at once; otherwise it walks the route.
    void SetPath(const std::vector<int>& route, float speed);
    const std::vector<int>& GetPath() const { return m_path; }
    void ResetAction() override { m_action.reset(); }
    const std::shared_ptr<SGameAction>& GetAction() const { return m_action; }

    // Persons without skins, activation or a separate active look ignore these.
    void ChangeSkin(const std::string& screenFile) override { (void)screenFile; }
    bool IsActivated() const override { return false; }
    void SetActivated(bool activated) override { (void)activated; }
    void ShowActiveLook() override {}

protected:
    CPerson() = default;
    ~CPerson() override;

    std::shared_ptr<SGameAction> m_action;

private:
    int m_currentPointId = 0;
    float m_progress = 0.0f;
    SGamePoint* m_homePoint = nullptr;
    SGamePoint* m_fromPoint = nullptr;
    SGamePoint* m_toPoint = nullptr;
    int m_job = 0;
    bool m_free = true;
    std::vector<int> m_path;
    float m_speed = 1.0f;
};
