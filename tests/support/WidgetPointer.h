#pragma once
// The pointer as the window tests move it: to a widget's middle, pressed and released there.
#include <gtest/gtest.h>

#include "core/Vector.h"
#include "ui/BaseWidget.h"

// The middle of the widget on the canvas: the mean of its laid-out corners.
inline QVX::Vector WidgetMiddle(QVX::stratum::ui::CBaseWidget* widget) {
    widget->UpdateBounds();
    QVX::Vector c;
    for (const QVX::Vector& corner : widget->GetCorners()) c = c + corner;
    return QVX::Vector(c.x / 4.0f, c.y / 4.0f, 0.0f);
}

// A press and release at the widget's middle, the pointer moved there first, given to `input`
// (a scenes manager or a widget: what receives the program's pointer).
template <class Input>
void ClickMiddle(Input& input, QVX::stratum::ui::CBaseWidget* widget) {
    ASSERT_NE(widget, nullptr);
    const QVX::Vector at = WidgetMiddle(widget);
    input.OnMouseMove(at);
    input.OnMouseDown(at, 0);
    input.OnMouseUp(at, 0);
}
