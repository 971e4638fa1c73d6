/*
 * Gives widget tests a fixture with recording services and a probe widget that logs and steers the
 * walks. SetUp installs the services; a test then builds its tree with Make or MakeProbe and can
 * run whole frames. TearDown destroys what is still live, flushes the registry and only then
 * uninstalls the services.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingRender.h"
#include "RecordingSounds.h"
#include "core/EditionMap.h"
#include "core/EngineServices.h"
#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

namespace widget_test {

using QVX::Color;
using QVX::CRenderState;
using QVX::Matrix3;
using QVX::Vector;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::ReturnCodes;

// A widget that tells what the walks did to it.
class Probe : public CBaseWidget {
public:
    static Probe* Create(const std::string& name, std::vector<std::string>* log = nullptr) {
        Probe* p = CreateWidget<Probe>();
        p->SetName(name);
        p->log = log;
        return p;
    }
    // Borrowed, not owned: the vector must outlive the last Update or Draw of the probe.
    std::vector<std::string>* log = nullptr;
    std::function<ReturnCodes(Probe*)> onUpdate;
    std::function<void(Probe*, CRenderState&)> onDraw;
    std::function<void()> onAdded;
    Matrix3 drawTop;
    int addedCount = 0;

    ReturnCodes Update(float seconds) override {
        if (log) log->push_back("u:" + m_name);
        // The base update runs even when a hook is set; the hook follows it and its return code
        // replaces the base's.
        const ReturnCodes base = CBaseWidget::Update(seconds);
        return onUpdate ? onUpdate(this) : base;
    }
    ReturnCodes Draw(CRenderState& state) override {
        if (log) log->push_back("d:" + m_name);
        // Copied before the hook can change the state, and readable after the walk has ended.
        drawTop = state.Top();
        if (onDraw) onDraw(this, state);
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    }
    ReturnCodes DrawAfterChildren(CRenderState&) override {
        if (log) log->push_back("a:" + m_name);
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    }
    void OnAddedToParent() override {
        ++addedCount;
        if (onAdded) onAdded();
    }
};

// Installs a record of a recording renderer and sound service, an empty edition map and the
// canvas size, and deletes what a test left alive. Fixtures below add to the record.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.render = &render;
        services.sounds = &sounds;
        services.editions = &editions;
        services.canvasSize = &canvas;
        QVX::SEngineServices::Install(&services);
    }
    void TearDown() override {
        auto& registry = CWidgetRegistry::GetInstance();
        // The list may name widgets that are already gone, and destroying a parent can release
        // children listed after it, so each is looked up just before use.
        for (CBaseWidget* w : made)
            if (registry.IsLive(w)) {
                w->SetPersistent(false);
                w->Destroy();
            }
        // A flush callback set by a test is still in place here, so it must not refer to locals of
        // the test body, which no longer exist.
        registry.Flush();
        registry.SetFlushCallback(nullptr);
        QVX::SEngineServices::Install(nullptr);
    }
    CBaseWidget* Make(const std::string& name = "", int tag = -1) {
        CBaseWidget* w = CBaseWidget::Create();
        w->SetName(name);
        w->SetTag(tag);
        made.push_back(w);
        return w;
    }
    Probe* MakeProbe(const std::string& name, std::vector<std::string>* log = nullptr) {
        Probe* p = Probe::Create(name, log);
        made.push_back(p);
        return p;
    }
    // One frame as the scenes manager runs it.
    void Frame(CBaseWidget* root, float dt = 0.016f) {
        root->Update(dt);
        // Draws to the fixture's own renderer, even where a derived fixture has pointed
        // services.render elsewhere.
        CRenderState state(&render);
        root->DrawTree(state);
        root->ApplyPendingChanges();
        // Flushing comes last, once the walks and pending changes are done with the tree.
        CWidgetRegistry::GetInstance().Flush();
    }
    std::vector<std::string> Names(const CBaseWidget* parent) const {
        std::vector<std::string> out;
        for (const CBaseWidget* c : parent->GetChildren()) out.push_back(c->GetName());
        return out;
    }

    // The services live as long as the widgets that may still reach them in TearDown.
    RecordingRender render;
    RecordingSounds sounds;
    QVX::CEditionMap editions;
    Vector canvas{1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices services;
    std::vector<CBaseWidget*> made;
};

}  // namespace widget_test
