#pragma once
#include <string>

#include "objects/BasePathObject.h"

// A collection item of the lux edition: shown while the player has not found it (and "lux" is
// on), recorded in the player's profile by one click. It never blocks.
class CLuxCollectionObject : public CBasePathObject {
public:
    static constexpr const char* kIdAttribute = "collection_id";

    static CLuxCollectionObject* Create();

    // "images/elements/lux/collection_" + skin + ".png".
    std::string GetImagePath() const;

    // The id comes from its own attribute; the object has no init script (the loader would
    // run it as Lua).
    void LoadVisuals(const pugi::xml_node& node) override;
    // "collection_id", then the base attributes with an empty "init".
    void SaveToNode(pugi::xml_node& node) override;
    void OnClick() override;

    const std::string& GetCollectionId() const { return m_collectionId; }
    void SetCollectionId(const std::string& id) { m_collectionId = id; }
    // Null while it stays without a look.
    QVX::stratum::ui::CImageWidget* GetImage() const { return m_image; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CLuxCollectionObject() = default;

private:
    std::string m_collectionId;
    QVX::stratum::ui::CImageWidget* m_image = nullptr;
};
