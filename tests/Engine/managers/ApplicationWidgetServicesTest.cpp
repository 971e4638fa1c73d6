/*
 * Checks that a CApplicationWidgetServices object publishes itself and the application's cache and
 * renderer through the ui globals while it lives, and that the service pointer and the cache are
 * null again once it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameApplication.h"
#include "managers/ApplicationWidgetServices.h"
#include "managers/WidgetRegistry.h"
#include "ui/ImageWidget.h"

using QVX::stratum::managers::CApplicationWidgetServices;
namespace ui = QVX::stratum::ui;

TEST(ApplicationWidgetServices, InstallsTheApplicationsServicesWhileItLives) {
    QVX::CGameApplication app;
    ASSERT_TRUE(app.InitEngine());
    {
        CApplicationWidgetServices services(app);
        EXPECT_EQ(ui::IWidgetServices::Get(), &services);
        EXPECT_EQ(ui::SWidgetResources::Get().cache, app.GetResources());
        EXPECT_EQ(ui::SWidgetResources::Get().render, &app.GetRender());
        EXPECT_EQ(services.GetRequestedSize(), app.GetRequestedSize());
        // A sample layout loads through the application's cache.
        app.GetTextures().Init();
        ui::CBaseWidget* root = ui::CBaseWidget::Create();
        root->LoadFromXML("xml/screens/layout_sample.xml");
        EXPECT_FALSE(root->GetChildren().empty());
        root->Destroy();
        // Destroy has only queued the tree; flushing inside the scope deletes the widgets while
        // the cache their layout loaded through is still installed.
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    }
    EXPECT_EQ(ui::IWidgetServices::Get(), nullptr);
    EXPECT_EQ(ui::SWidgetResources::Get().cache, nullptr);
}
