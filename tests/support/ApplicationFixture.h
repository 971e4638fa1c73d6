#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"

// An application without a window, on a clock that moves only when a test says so.
class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        m_clock = clock.get();
        m_app.SetTimer(std::move(clock));
        m_app.GetTimer().Init();
    }

    // One update-and-draw turn that measured ms milliseconds.
    void Turn(double ms) {
        m_clock->Advance(ms);
        m_app.UpdateFrame();
        m_app.DrawFrame();
    }

    QVX::CGameApplication m_app;
    QVX::CFakeTimeManager* m_clock = nullptr;
};
