#pragma once
#include <memory>
#include <string>

#include "persons/Person.h"

// The hero.
class CMorvane : public CPerson {
public:
    static CMorvane* Create();

    // Binds the order whose reward the hero collects.
    void SetAction(std::shared_ptr<SGameAction> action) { m_action = std::move(action); }
    void ChangeSkin(const std::string& screenFile) override { m_skin = screenFile; }
    const std::string& GetSkin() const { return m_skin; }
    void PlayRandomVoice();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMorvane() = default;

    std::string m_skin;
};
