#pragma once
#include <memory>
#include <string>

#include "persons/Person.h"

// A worker: takes the worker orders from the house.
class CWorker : public CPerson {
public:
    static CWorker* Create();

    // Binds the order as the current one (none drops it); with `marker` the worker's marker
    // goes over the target instead of keeping the reward.
    void SetAction(std::shared_ptr<SGameAction> action, bool marker);
    void ChangeSkin(const std::string& screenFile) override { m_skin = screenFile; }
    const std::string& GetSkin() const { return m_skin; }
    // One of the order voices at random.
    void PlayRandomVoice();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CWorker() = default;

    std::string m_skin;
};
