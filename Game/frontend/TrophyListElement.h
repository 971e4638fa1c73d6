#pragma once
#include <string>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// One row of the trophy list: two trophies side by side, each a block whose back and picture
// show it earned (open) or not (closed). A row holding one trophy has its right block hidden.
class CTrophyListElement : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kLayout = "xml/screens/title/trophy_list_element.xml";
    static constexpr int kLeftBlockTag = 1000;
    static constexpr int kRightBlockTag = 1001;
    static constexpr int kImageTag = 200;
    static constexpr int kBadgeTag = 201;
    static constexpr int kNameTag = 400;
    static constexpr int kDescriptionTag = 401;
    // The layout's values: the two backs and the picture of a trophy not yet earned.
    static constexpr const char* kOpenBackKey = "open_bg_path";
    static constexpr const char* kClosedBackKey = "close_bg_path";
    static constexpr const char* kClosedTrophyKey = "close_trophy_path";

    static CTrophyListElement* Create();

    void Init() override;

    virtual std::string GetLeftId() const { return m_left.id; }
    virtual void SetLeftId(const std::string& id) { m_left.id = id; }
    virtual std::string GetRightId() const { return m_right.id; }
    virtual void SetRightId(const std::string& id) { m_right.id = id; }

    // The side's name and description (a missing text widget is skipped) and its picture,
    // shown while the trophy is open.
    void SetLeftTrophy(const std::u16string& name, const std::u16string& description, const std::string& imagePath);
    void SetRightTrophy(const std::u16string& name, const std::u16string& description, const std::string& imagePath);
    // Open: the open back and the trophy's picture (the closed picture while it has none);
    // closed: the closed back and the closed picture.
    void SetLeftOpen(bool open);
    void SetRightOpen(bool open);
    // The collector's edition badge (tag 201) of the side; a block without one shows none.
    void SetLeftBadge(bool shown);
    void SetRightBadge(bool shown);
    // A row of one trophy.
    void HideRight();

    const std::string& GetLeftImagePath() const { return m_left.imagePath; }
    const std::string& GetRightImagePath() const { return m_right.imagePath; }
    const std::string& GetOpenBack() const { return m_openBack; }
    const std::string& GetClosedBack() const { return m_closedBack; }
    const std::string& GetClosedTrophy() const { return m_closedTrophy; }
    QVX::stratum::ui::CImageWidget* GetLeftBlock() const { return m_left.block; }
    QVX::stratum::ui::CImageWidget* GetRightBlock() const { return m_right.block; }
    QVX::stratum::ui::CImageWidget* GetLeftImage() const { return m_left.image; }
    QVX::stratum::ui::CImageWidget* GetRightImage() const { return m_right.image; }
    QVX::stratum::ui::CBaseWidget* GetLeftBadge() const { return m_left.badge; }
    QVX::stratum::ui::CBaseWidget* GetRightBadge() const { return m_right.badge; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CTrophyListElement() = default;
    ~CTrophyListElement() override = default;

private:
    struct SSide {
        std::string id;
        std::string imagePath;
        QVX::stratum::ui::CImageWidget* block = nullptr;
        QVX::stratum::ui::CImageWidget* image = nullptr;
        QVX::stratum::ui::CTextWidget* name = nullptr;
        QVX::stratum::ui::CTextWidget* description = nullptr;
        QVX::stratum::ui::CBaseWidget* badge = nullptr;
    };

    void FindSide(SSide& side, int blockTag, const char* sideName);
    static void SetTrophy(SSide& side, const std::u16string& name, const std::u16string& description,
                          const std::string& imagePath);
    void SetOpen(SSide& side, bool open) const;
    static void SetBadge(SSide& side, bool shown);

    std::string m_closedBack;
    std::string m_openBack;
    std::string m_closedTrophy;
    SSide m_left;
    SSide m_right;
};
