#pragma once

class IFieldObject;

namespace QVX::stratum::ui {
class CBaseWidget;
}

// A guard or a mummy as its post object, the companion and the guard tower see it. Objects and
// persons are sibling layers, so they meet here.
class IPostPerson {
public:
    // The names the posts are made by (`CWidgetTypeFactory`); the objects layer registers them.
    static constexpr const char* kGuardPostType = "guardian_post";
    static constexpr const char* kMummyPostType = "mummy_post";

    virtual QVX::stratum::ui::CBaseWidget* GetPersonWidget() = 0;
    // Fades out and leaves the field's play: the post stops catching input and a post order
    // still queued for the companion is cancelled.
    virtual void Disappear() = 0;
    // Stops and faces the attacker; a guard given null also takes its building off the damaged list.
    virtual void FaceAttacker(QVX::stratum::ui::CBaseWidget* attacker) = 0;
    // The post the person made when it joined the field; null before.
    virtual IFieldObject* GetPost() const = 0;

    // A guard tower's guard: busy while it works a building to take a level from it.
    virtual bool IsBusy() const { return false; }
    virtual void SetBusy(bool busy) { (void)busy; }
    virtual IFieldObject* GetPathObject() const { return nullptr; }
    virtual void SetPathObject(IFieldObject* building) { (void)building; }
    virtual void InitAsTowerGuard() {}
    virtual void SetAttackMode(int mode) { (void)mode; }
    virtual void PlayRandomVoice() {}

protected:
    ~IPostPerson() = default;
};
