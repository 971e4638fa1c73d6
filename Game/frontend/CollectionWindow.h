#pragma once
#include "frontend/NoticeWindow.h"

// Tells the player how many collection items of the mode were found out of how many.
class CCollectionWindow : public CNoticeWindow {
public:
    static constexpr const char* kLayout = "xml/screens/common/collection.xml";
    static constexpr const char* kTextId = "lux_stickers_title";

    static CCollectionWindow* Create();
    // The one window of the run, created on first use.
    static CCollectionWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();

    // The message: "%s" found, "%v" total. The title and the image stay as the layout has them.
    void SetCount(int found, int total);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CCollectionWindow() : CNoticeWindow(kLayout) {}
    ~CCollectionWindow() override;

private:
    static CCollectionWindow* s_instance;
};
