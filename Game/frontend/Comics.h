#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"

namespace QVX::stratum::ui {
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui
namespace QVX::stratum::helpers {
class CActionQueue;
}

// One comic on screen: full-screen frames shown one after another with cross-fades, each for its
// own time, with an optional voice-over and a subtitle; the player steps back and forth or skips
// after a question. While it plays it takes all input and stops the updates of what lies behind
// it. It ends once, by itself or by skipping: the end callback runs, the music volume comes back
// and the comic destroys itself. A comic plays once.
class CComics : public QVX::stratum::ui::CBaseWidget {
public:
    using EndCallback = std::function<void()>;
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;

    static constexpr const char* kLayout = "xml/screens/comics/comics.xml";
    static constexpr int kFrameHolderTag = 300;
    static constexpr int kPreviousTag = 100;
    static constexpr int kNextTag = 101;
    static constexpr int kSkipTag = 102;
    static constexpr int kSubtitleTag = 400;
    // Over everything the in-game scene holds.
    static constexpr int32_t kInGameLayer = 1410065407;
    static constexpr float kFrameScale = 0.76f;
    static constexpr const char* kSkipTitle = "dialog_skip_comics_title";
    static constexpr const char* kSkipText = "dialog_skip_comics_text";

    static CComics* Create();
    // The in-game parts' way to a playing comic (SFrontEndWindows::createComics).
    static void InstallFrontEndSlot();

    // Loads the layout and the comic file ("images" and "subtitles") and waits, invisible, to be
    // added to a parent; a comic without frames fades out and ends at once.
    void Play(const std::string& path);
    // Runs once when the comic has ended; set after Play.
    void SetEndCallback(EndCallback callback) { m_endCallback = std::move(callback); }

    // Starts the fade-in and, after it, the first frame's sound.
    void OnAddedToParent() override;
    // The comic's own buttons and question get the event; nothing behind the comic does.
    ReturnCodes OnMouseMove(const QVX::Vector& point) override;
    ReturnCodes OnMouseDown(const QVX::Vector& point, int button) override;
    ReturnCodes OnMouseUp(const QVX::Vector& point, int button) override;
    ReturnCodes OnKeyDown(int keyCode) override;
    ReturnCodes OnKeyUp(int keyCode) override;
    // Counts the frame's time down and moves on; 2 while the comic runs, so its parent's walk
    // stops here.
    ReturnCodes Update(float seconds) override;
    // 2 once fully opaque: nothing drawn after it would show.
    ReturnCodes DrawTree(QVX::CRenderState& state) override;

    // Previous (100), next (101) and skip (102); acts on clicks only.
    void OnButtonClicked(QVX::stratum::ui::CBaseWidget* button, QVX::stratum::ui::CButtonWidget_EventType type);
    // The shared question; the countdown stands until it is answered.
    void AskSkip();
    void OnSkipConfirmed();
    void OnSkipCancelled();

    int GetCurrentIndex() const { return m_current; }
    size_t GetFrameCount() const { return m_frames.size(); }
    QVX::stratum::ui::CImageWidget* GetFrame(size_t index) const {
        return index < m_frames.size() ? m_frames[index] : nullptr;
    }
    float GetTimeLeft() const { return m_timeLeft; }
    float GetSavedMusicVolume() const { return m_savedMusicVolume; }
    // The subtitle widget's text.
    std::u16string GetShownSubtitle() const;
    QVX::stratum::helpers::CActionQueue* GetStepQueue() const { return m_stepQueue; }
    bool IsAsking() const { return m_asking; }
    // The fade-out towards the end has begun.
    bool IsEnding() const { return m_ending; }
    bool IsFinished() const { return m_finished; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CComics();
    ~CComics() override;

private:
    void ReadComic(const std::string& path);
    // The cross-fade from the current frame to the target; the target becomes current.
    void StepTo(int target);
    void StartEnd();
    // Callback once, music back, gone.
    void End();
    void RestoreMusic();
    void PlayFrameSound(int index);
    void StopFrameSound(int index);
    void ShowSubtitle(int index);
    void SetButtonOn(QVX::stratum::ui::CButtonWidget* button, bool on);
    QVX::stratum::helpers::CActionQueue* NewQueue();

    bool m_finished = false;
    QVX::stratum::ui::CBaseWidget* m_fadeTarget = nullptr;
    QVX::stratum::ui::CBaseWidget* m_frameHolder = nullptr;
    QVX::stratum::ui::CButtonWidget* m_previous = nullptr;
    QVX::stratum::ui::CButtonWidget* m_next = nullptr;
    QVX::stratum::ui::CButtonWidget* m_skip = nullptr;
    EndCallback m_endCallback;
    QVX::stratum::ui::CTextWidget* m_subtitleText = nullptr;
    std::vector<QVX::stratum::ui::CImageWidget*> m_frames;
    std::vector<std::u16string> m_subtitles;
    std::vector<std::string> m_audio;
    std::vector<float> m_times;
    QVX::stratum::ui::CImageWidget* m_firstFrame = nullptr;
    int m_current = 0;
    QVX::stratum::helpers::CActionQueue* m_stepQueue = nullptr;
    float m_savedMusicVolume = 0.0f;
    float m_timeLeft = 0.0f;
    std::string m_path;
    bool m_asking = false;
    bool m_ending = false;
    bool m_ended = false;
    // The question's answers hold it weakly: a comic gone meanwhile is not called.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
