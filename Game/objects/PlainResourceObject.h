#pragma once
#include "objects/BasePathObject.h"

// What the plain resource piles share: one image in the looks container, a block on their
// point until taken, and a fade-out once their work is done.
class CPlainResourceObject : public CBasePathObject {
public:
    // The order a click on a pile sends.
    static constexpr int kTakeResourceKind = 0;

    void LoadVisuals(const pugi::xml_node& node) override;
    void OnClick() override;
    void OnWorkDone() override;
    bool IsAvailable() const override { return !IsTaked(); }

    // "images/elements/" + skin + "/resources/" + the class's file ("day" for the day-only piles).
    std::string GetImagePath() const;
    QVX::stratum::ui::CImageWidget* GetImage() const { return m_image; }

protected:
    // Piles drawn only for the day set, whatever the level's skin.
    static constexpr bool kDayOnly = true;

    explicit CPlainResourceObject(const char* imageFile, bool dayOnly = false)
        : m_imageFile(imageFile), m_dayOnly(dayOnly) {}

private:
    const char* m_imageFile;
    bool m_dayOnly;
    QVX::stratum::ui::CImageWidget* m_image = nullptr;
};
