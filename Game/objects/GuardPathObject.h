#pragma once
#include "gameplay/PostPerson.h"
#include "gameplay/WidgetRef.h"
#include "objects/BasePathObject.h"

// A guard's post: the clickable double of a guard that sends the companion against it. Made by
// the guard when it joins the field, never by a level file; it has no looks of its own.
class CGuardPathObject : public CBasePathObject {
public:
    static constexpr const char* kResource = "guardian";
    static constexpr int kOrderKind = 15;
    static constexpr int kCompanionPerformer = 2;
    static constexpr const char* kFightSound = "game_frenky_guard";

    static CGuardPathObject* Create();

    // The base, the listener and the looks of an empty node: a post is ready once made.
    void Init() override;
    // Catches input, takes the record of its resource id and forgets its person.
    void LoadVisuals(const pugi::xml_node& node) override;
    // An order for the companion.
    void OnClick() override;
    // A guard working a building lets it go; the progress bar over where the guard stands now.
    void OnWorkStarted() override;
    // The guard vanishes; the selection goes.
    void OnWorkDone() override;

    // The person's widget, which carries the post's order arrow; null before the person set it
    // or after it was deleted.
    Widget* GetPerson() const override;
    IPostPerson* GetPostPerson() const override { return m_person.Get(); }
    void SetPerson(IPostPerson* person) override { m_person.Set(person); }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CGuardPathObject() : CGuardPathObject(kResource, kOrderKind) {}
    CGuardPathObject(const char* resource, int orderKind) : m_resource(resource), m_orderKind(orderKind) {}
    // The progress bar on the post, placed by its record, then back on the scene's overlay.
    void PlaceProgressBar();

private:
    const char* m_resource;
    int m_orderKind;
    CWidgetRef<IPostPerson> m_person;
};
