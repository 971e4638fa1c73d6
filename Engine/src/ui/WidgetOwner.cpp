/*
 * Keeps one process-wide widget owner and gives owners the deletion step, which unlinks a widget
 * before freeing it.
 */
#include "ui/WidgetOwner.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {

namespace {
IWidgetOwner* g_owner = nullptr;
}  // namespace

void IWidgetOwner::DeleteWidget(CBaseWidget* widget) {
    widget->UnlinkForDeletion();
    delete widget;
}

IWidgetOwner* GetWidgetOwner() { return g_owner; }

void SetWidgetOwner(IWidgetOwner* owner) { g_owner = owner; }

}  // namespace QVX::stratum::ui
