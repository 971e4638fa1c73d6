// A row of workers and a row of heroes in their eight walk directions, with their shadows, drawn by
// the real renderer from the sample layouts and frames, against the reference picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GLDrawFixture.h"
#include "PersonTestSupport.h"
#include "ReferencePicture.h"
#include "core/ImageCodec.h"
#include "managers/EngineWidgetTypes.h"
#include "persons/Morvane.h"
#include "persons/Worker.h"
#include "ui/ImageWidget.h"

using namespace person_test;
using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int kW = 320, kH = 120;
const char* const kFrameFile = "gl_persons.png";

class PersonsDrawGL : public GLDrawFixture<PersonTest> {
protected:
    PersonsDrawGL() : GLDrawFixture(kW, kH, kFrameFile) {}
    template <class T>
    T* Place(CBaseWidget* root, int direction, float y) {
        T* person = T::Create();
        made.push_back(person);
        root->AddChild(person);
        person->SetPositionF(-140.0f + 40.0f * float(direction), y, 0.0f);
        person->SetAnimation(person->GetClip(T::Group_Walk, direction));
        return person;
    }
};

TEST_F(PersonsDrawGL, WorkersAndHeroesInTheirEightWalkDirectionsMatchTheReference) {
    CBaseWidget* root = Make("root");
    root->SetSizeF(kW, kH, 0);
    // A light ground, so that the shadows show.
    CBaseWidget* ground = QVX::stratum::ui::CImageWidget::CreateWithTexture("images/layout_sample/photo.jpg");
    made.push_back(ground);
    ground->SetScaleF(kW / 64.0f, kH / 48.0f, 1.0f);
    root->AddChild(ground);
    for (int d = 0; d < 8; ++d) {
        // As their first walk would show them.
        Place<CWorker>(root, d, -8.0f)->GetShadow()->SetVisible(true);
        Place<CMorvane>(root, d, 52.0f);
    }
    gl.Draw(root);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/persons/walk_directions.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
