#pragma once
#include <string>
#include <vector>

#include "core/Vector.h"

class CBasePathObject;
struct SEditorPoint;

// A link of the editor's road graph; "ignore" is kept as the file had it.
struct SEditorLink {
    SEditorPoint* target = nullptr;
    bool ignore = false;
};

// One road point as the editor holds it.
struct SEditorPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int type = 0;
    std::vector<SEditorLink> links;
    int id = 0;
    std::string stepScript;
    std::string initScript;
};

// One placed object: the object and where it stands on the road.
struct SEditorObject {
    CBasePathObject* object = nullptr;
    SEditorPoint* point = nullptr;
    SEditorPoint* p1 = nullptr;
    SEditorPoint* p2 = nullptr;
    float percent = 0.0f;
    bool onPath = false;
    QVX::Vector dropPosition;
    // From the road place to the object's position.
    QVX::Vector offset;
    bool scripted = false;
    // What the object was made from ("type" or "type|template"), or a loaded scripted object's template.
    std::string name;
};
