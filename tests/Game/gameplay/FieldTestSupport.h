/*
 * Gives field tests a CField joined to a layer widget, an application on a fake clock, and a path
 * object whose answers are plain fields. Time moves when a test calls Turn: the clock advances,
 * the application runs a frame, and its callback updates the layer with the measured time. Objects
 * and widgets from the helpers are noted in the list made.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../Engine/ui/WidgetTestSupport.h"
#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"
#include "gameplay/Field.h"
#include "gameplay/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/PersonTypes.h"

namespace field_test {

using QVX::stratum::ui::CBaseWidget;

// A field object whose availability, class and cost check a test sets.
class TestObject : public CBasePathObject {
public:
    static TestObject* Create(int objectClass = 0) {
        TestObject* object = CreateWidget<TestObject>();
        object->m_objectClass = objectClass;
        return object;
    }
    bool IsAvailable() const override { return available; }
    // Counts the call whether or not it is a mere check, and adds an entry to missing only when it
    // refuses.
    bool PayRequirements(MissingList& missing, bool checkOnly) override {
        ++checks;
        lastCheckOnly = checkOnly;
        if (!payable) missing.emplace_back("wood", 1);
        return payable;
    }
    // Setting this to true makes the object block its point, so searches go round it.
    bool available = false;
    bool payable = true;
    int checks = 0;
    bool lastCheckOnly = false;

private:
    // CreateWidget belongs to the base class and needs this to reach the private constructor.
    friend class QVX::stratum::ui::CBaseWidget;
    TestObject() = default;
};

// A field with a field layer, the persons registered, and an application on a fake clock whose
// frames update the layer.
class FieldTest : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RegisterPersonTypes();
        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        // The bare pointer is taken before the application becomes the owner, so Turn can still
        // move the clock.
        m_clock = clock.get();
        m_app.SetTimer(std::move(clock));
        m_app.GetTimer().Init();
        QVX::g_pApplication = &m_app;
        services.input = &m_app.GetInput();
        layer = Make("layer");
        field.SetFieldLayer(layer);
        m_app.SetUpdateCallback([this] { Frame(layer, static_cast<float>(m_app.GetFrameTime())); });
    }
    void TearDown() override {
        WidgetTest::TearDown();
        // The application is a member and dies with the fixture, so the global pointer must not
        // outlive it.
        QVX::g_pApplication = nullptr;
    }
    // One frame of the application that measured ms milliseconds.
    void Turn(double ms) {
        // The clock moves first, since the frame measures the time passed since the one before.
        m_clock->Advance(ms);
        m_app.UpdateFrame();
    }
    TestObject* MakeObject(SGamePoint* point, int objectClass = 0) {
        TestObject* object = TestObject::Create(objectClass);
        // A null point gives an object that stands nowhere on the road.
        object->SetPoint(point);
        made.push_back(object);
        return object;
    }
    template <class T>
    T* MakeWidget() {
        T* widget = T::Create();
        made.push_back(widget);
        return widget;
    }

    QVX::CGameApplication m_app;
    QVX::CFakeTimeManager* m_clock = nullptr;
    CField field;
    CBaseWidget* layer = nullptr;
};

}  // namespace field_test
