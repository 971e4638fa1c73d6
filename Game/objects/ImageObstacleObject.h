#pragma once
#include <string>

#include "objects/ObstacleObject.h"

// A flat obstacle: one image, perhaps a second one hidden until the work ends, perhaps an effect.
class CImageObstacleObject : public CObstacleObject {
public:
    void LoadVisuals(const pugi::xml_node& node) override;

    // The row's images for the object's skin; empty for none.
    virtual std::string GetMainImagePath() const;
    virtual std::string GetSecondImagePath() const;

protected:
    explicit CImageObstacleObject(const char* key) : CObstacleObject(key) {}
    // Both images into the container, the second one hidden and transparent.
    void BuildImages();
    // Both images out of the container and freed.
    void RemoveImages();
};
