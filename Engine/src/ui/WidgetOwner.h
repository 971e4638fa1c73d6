#pragma once

namespace QVX::stratum::ui {

class CBaseWidget;

// Who owns the widgets: every new widget registers with it and a destroyed one is handed back,
// so the owner deletes it when the frame is over. The registry in managers/ is the owner; it
// installs itself, so this layer needs nothing from above.
class IWidgetOwner {
public:
    virtual ~IWidgetOwner() = default;
    virtual void Register(CBaseWidget* widget) = 0;
    virtual void Release(CBaseWidget* widget) = 0;

protected:
    // Drops the links its parent keeps and deletes the widget: only an owner may.
    static void DeleteWidget(CBaseWidget* widget);
};

// The owner new widgets register with; null until one is installed.
IWidgetOwner* GetWidgetOwner();
void SetWidgetOwner(IWidgetOwner* owner);

}  // namespace QVX::stratum::ui
