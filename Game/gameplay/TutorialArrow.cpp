/*
 * Makes a widget whose picture moves up and back down in an endless action queue, and registers it
 * under its type name so that the layout factory can create it.
 */
#include "gameplay/TutorialArrow.h"

#include "helpers/ActionQueue.h"
#include "helpers/MoveByAction.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetTypeFactory.h"

namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

CTutorialArrow* CTutorialArrow::Create() { return CreateWidget<CTutorialArrow>(); }

void CTutorialArrow::RegisterType() {
    QVX::stratum::ui::CWidgetTypeFactory::GetInstance().Register(kTypeName, [] { return Create(); });
}

void CTutorialArrow::Init() {
    // Children left by an earlier Init go first, so a second call does not stack another picture
    // and queue.
    DestroyChildren();
    m_image = QVX::stratum::ui::CImageWidget::Create();
    m_image->LoadFromXML(kImagePath);

    helpers::CActionQueue* bob = helpers::CActionQueue::Create();
    bob->AddAction(new helpers::CMoveByAction(kBobSeconds, m_image, Vector(0.0f, -kBobHeight, 0.0f), kBobModifier,
                                              kBobSeconds));
    // The exact opposite of the first move, so a round ends where it began and the picture does
    // not drift.
    bob->AddAction(new helpers::CMoveByAction(kBobSeconds, m_image, Vector(0.0f, kBobHeight, 0.0f), kBobModifier,
                                              kBobSeconds));
    bob->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    AddChild(bob);
    AddChild(m_image);
}
