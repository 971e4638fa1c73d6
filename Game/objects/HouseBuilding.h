#pragma once
#include <string>

#include "objects/BaseBuilding.h"

// A one-level building with a picture per level: the master's and the companion's houses and
// the guard tower. Completing it swaps the picture and plays its sounds.
class CHouseBuilding : public CBaseBuilding {
public:
    void LoadVisuals(const pugi::xml_node& node) override;
    // The marks, unless the editor is open.
    void OnAddedToParent() override;
    void SetLevel(int level, bool lowered) override;

    QVX::stratum::ui::CImageWidget* GetMainImage() const { return m_mainImage; }
    QVX::stratum::ui::CImageWidget* GetSecondImage() const { return m_secondImage; }

protected:
    // The folder under "images/elements/<skin>" and the building kind.
    CHouseBuilding(const char* folder, int kind) : m_folder(folder), m_kind(kind) {}
    // After the level is stored, before the pictures change.
    virtual void OnLevelStored(int level, bool lowered) { (void)level, (void)lowered; }
    // Played after "game_build_complete"; null for none.
    virtual const char* CompletionSound() const { return nullptr; }
    std::string Picture(int level) const;

private:
    void SwapPictures();

    std::string m_folder;
    int m_kind;
    QVX::stratum::ui::CImageWidget* m_mainImage = nullptr;
    QVX::stratum::ui::CImageWidget* m_secondImage = nullptr;
};
