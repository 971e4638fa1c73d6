#pragma once
#include <string>

// The lines of the hover panel as a field object's description fills them: a title, then lines
// each with a caption of a kind and up to five item icons with counts.
class IInfoPanelLines {
public:
    // Caption kinds.
    static constexpr int kNeedLine = 0;
    static constexpr int kGivesLine = 2;
    // Its caption is the string id given.
    static constexpr int kTextLine = 7;

    virtual void ClearLines() = 0;
    virtual void SetTitle(const std::string& id) = 0;
    virtual void SetLineCaption(int line, int kind, const std::string& id) = 0;
    virtual void AddLineItem(int line, const std::string& item, int count, bool lacking) = 0;
    virtual void Layout() = 0;

protected:
    ~IInfoPanelLines() = default;
};
