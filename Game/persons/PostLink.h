#pragma once
#include "core/Vector.h"
#include "gameplay/WidgetRef.h"

class IFieldObject;
class IPostPerson;

namespace QVX::stratum::ui {
class CBaseWidget;
}

// The post a guard or a mummy makes of itself when it joins the field, kept without owning it
// (the post belongs to the field layer): it follows the person and ends the orders on it.
class CPostLink {
public:
    // A new post of the registered type beside the person (in the person's parent); null, said
    // once, when the type is not registered or the person has no parent.
    IFieldObject* Make(const char* type, QVX::stratum::ui::CBaseWidget& person);
    // Null before Make or once the post was deleted.
    IFieldObject* Get() const { return m_post.Get(); }
    QVX::stratum::ui::CBaseWidget* GetWidget() const;

    // The post to the person's new position; with `relayer` its layer just under the person's.
    void Follow(const QVX::Vector& position, bool relayer, int32_t layer);
    // Input on or off, and the post enabled with it.
    void SetClickable(bool clickable);
    void SetLayer(int32_t layer);
    // The post on the current level's road point of that id; nothing without a post, a level or
    // such a point.
    void SetPointId(int32_t pointId);
    // The person fades out over the seconds; then, while it lives, the orders on the post end
    // and the post stops catching input.
    void Vanish(QVX::stratum::ui::CBaseWidget& person, float seconds);

    // The person vanished: an order on the post that nobody took yet is removed and refunded;
    // one the companion is carrying out is given up by the companion. Nothing without such an
    // order, and nothing for an order of the companion's on another object.
    static void EndOrders(IFieldObject* post);

private:
    CWidgetRef<IFieldObject> m_post;
};
