/*
 * Shows all trophies in rows of two, with a counter of the earned ones. The rows are built once:
 * Init loads the layout, and BuildList reads the trophy file and pairs its records. Each showing
 * then runs OnShow, which takes the ids back from the rows, asks the current profile which
 * trophies are done, and sets the pictures and the counter. Hiding only detaches the window, so
 * rows and texts stay until ReleaseShared or another Init.
 */
#include "frontend/TrophyListWindow.h"

#include <map>
#include <utility>
#include <pugixml.hpp>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/InputManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/TrophyListElement.h"
#include "gameplay/GameConfig.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// Without a string table the text is empty and the row is still built.
std::u16string LocalText(const std::string& id) {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "trophy text '" + id + "' not shown");
        return {};
    }
    return strings->GetText(id);
}

// Null when there is no players manager, no current player, or a player of another type; OnShow
// handles that case.
CRunnerPlayer* CurrentProfile() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    return players ? dynamic_cast<CRunnerPlayer*>(players->GetCurrentPlayer()) : nullptr;
}

}  // namespace

CTrophyListWindow* CTrophyListWindow::s_instance = nullptr;

CTrophyListWindow* CTrophyListWindow::GetInstance() {
    if (!s_instance) {
        // Stored before Init, so whatever Init reaches finds the one window.
        s_instance = new CTrophyListWindow();
        s_instance->Init();
    }
    return s_instance;
}

void CTrophyListWindow::ReleaseShared() {
    CTrophyListWindow* window = std::exchange(s_instance, nullptr);
    if (!window) return;
    // Persistent rows would only be detached and then leak.
    for (CTrophyListElement* row : window->m_rows) row->SetPersistent(false);
    // These pointers only refer to rows that hang in the list or in the window, so they are
    // dropped before that tree is deleted.
    window->m_rows.clear();
    window->DestroyPersistent();
}

// Clears the shared pointer when the window is deleted by another way than ReleaseShared, so
// GetInstance never returns a dead one.
CTrophyListWindow::~CTrophyListWindow() {
    if (s_instance == this) s_instance = nullptr;
}

void CTrophyListWindow::Init() {
    DestroyChildren();
    m_rows.clear();
    m_list = nullptr;
    m_slider = nullptr;
    m_counter = nullptr;
    m_edition = "desktop";
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetString("edition", m_edition);
    CWindowWidget::Init();
    LoadFromXML(kLayout);
    SetPersistent(true);
    if (auto* close = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCloseTag, true)))
        close->SetCallback([this](ui::CBaseWidget* sender, ui::CButtonWidget_EventType kind) {
            OnCloseClicked(sender, kind);
        });
    else
        QVX::GetLog().WriteError("Trophy list window, menu btn can't find");
    m_list = dynamic_cast<ui::CListViewWidget*>(GetChildByTag(kListTag, true));
    if (!m_list) QVX::GetLog().WriteError("Trophy list window, list can't find");
    m_slider = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(kSliderTag, true));
    m_counter = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kCounterTag, true));
    if (!m_counter) QVX::GetLog().WriteError("Trophy list window, trophy counter can't find");
    // Has to come last, since it uses the list, the slider and the edition set above.
    BuildList();
}

// Copies what the list needs into plain records in file order, so the resource can be released
// before returning. On failure the result is empty and the window shows no rows.
std::vector<CTrophyListWindow::STrophyRecord> CTrophyListWindow::ReadTrophyFile() {
    std::vector<STrophyRecord> records;
    QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
    if (!cache) {
        QVX::SEngineServices::ReportMissing("resource cache", std::string("trophy list '") + kTrophiesFile + "' not read");
        return records;
    }
    QVX::IResource* resource = cache->GetResource(kTrophiesFile);
    auto* xml = dynamic_cast<QVX::CXMLResource*>(resource);
    // A missing resource and one of another type both make the cast null; a file that fails to
    // parse is caught by the parse result.
    if (xml && xml->GetParseResult()) {
        for (const pugi::xml_node trophy : xml->GetDocument().document_element().children("trophy")) {
            STrophyRecord record;
            // pugixml gives an empty string for a missing attribute. OnShow passes over a trophy
            // with an empty id.
            record.id = trophy.attribute("id").value();
            // pugixml reads "0x" as hexadecimal and takes 1, T, Y, t or y as true.
            record.need = trophy.attribute("need").as_int();
            record.lux = trophy.attribute("lux").as_bool();
            records.push_back(std::move(record));
        }
    } else {
        const std::string why = xml ? xml->GetParseResult().description() : "not an XML file";
        QVX::GetLog().WriteError(std::string("Trophy list window, trophy file '") + kTrophiesFile +
                                 "' can't read (" + why + "); no trophies are listed");
    }
    if (resource) cache->ReleaseResource(resource);
    return records;
}

void CTrophyListWindow::BuildList() {
    const std::vector<STrophyRecord> records = ReadTrophyFile();
    const size_t n = records.size();
    // Half the records, rounded up: 5 records give 2 + 1 = 3 rows, holding 0 and 1, 2 and 3, and 4
    // alone. No records give no rows.
    m_rows.assign(n / 2 + n % 2, nullptr);
    for (size_t k = 0; k < m_rows.size(); ++k) {
        CTrophyListElement* row = CTrophyListElement::Create();
        row->SetPersistent(true);
        const STrophyRecord& left = records[2 * k];
        row->SetLeftTrophy(LocalText(left.id + "_title"), LocalText(left.id + "_description"),
                           kImageFolder + left.id + ".png");
        row->SetLeftId(left.id);
        row->SetLeftBadge(left.lux);
        // False only in the last row of an odd count; with 5 records and k = 2 it asks whether 5 <
        // 5.
        if (2 * k + 1 < n) {
            const STrophyRecord& right = records[2 * k + 1];
            row->SetRightTrophy(LocalText(right.id + "_title"), LocalText(right.id + "_description"),
                                kImageFolder + right.id + ".png");
            row->SetRightId(right.id);
            row->SetRightBadge(right.lux);
        } else {
            row->HideRight();
        }
        m_rows[k] = row;
        // Without a list the rows become children of the window itself, so they still belong to
        // its tree.
        if (m_list)
            m_list->AddItem(row);
        else
            AddChild(row);
    }
    if (!m_slider) {
        QVX::GetLog().WriteError("Trophy list window, list slider can't find");
        return;
    }
    // The mobile edition goes without a slider: it is hidden, ignores touches and isn't tied to
    // the list.
    if (m_edition == kMobileEdition) {
        m_slider->SetCatchTouch(false);
        m_slider->SetVisible(false);
    } else if (m_list) {
        m_list->SetSlider(m_slider);
    }
}

// The config is asked first, so without cheats the key is never read and a missing input raises no
// report. OnShow calls this once, so pressing the key while the window is already up changes
// nothing.
bool CTrophyListWindow::IsShowAll() {
    if (!ConfigBool("cheats")) return false;
    const QVX::CInputManager* input = QVX::SEngineServices::Get().input;
    if (!input) {
        QVX::SEngineServices::ReportMissing("input", "the show-all key is not read");
        return false;
    }
    return input->IsKeyDown(kShowAllKey);
}

void CTrophyListWindow::OnShow() {
    CRunnerPlayer* profile = CurrentProfile();
    if (!profile) QVX::GetLog().WriteError("Trophy list window, no current profile; every trophy shows closed");
    const bool showAll = IsShowAll();
    // Without a profile the lookups fill a table of their own, so the counter still adds up.
    CRunnerPlayer::Trophies none;
    const auto isDone = [&](const std::string& id) {
        if (profile) return profile->TakeTrophyRecord(id).done;
        // emplace keeps an entry that is already there, so an id listed twice is counted once in
        // the total.
        return none.emplace(id, STrophyState{id, 0, 0, false}).first->second.done;
    };
    int open = 0;
    for (CTrophyListElement* row : m_rows) {
        if (const std::string id = row->GetLeftId(); !id.empty()) {
            // Looked up even when all show, so the counter's total is the same either way.
            const bool shown = isDone(id) || showAll;
            row->SetLeftOpen(shown);
            // Adds 1 for a trophy shown open and 0 for a closed one.
            open += shown;
        }
        if (const std::string id = row->GetRightId(); !id.empty()) {
            const bool shown = isDone(id) || showAll;
            row->SetRightOpen(shown);
            open += shown;
        }
    }
    if (!m_counter) return;
    // Read after the loop, because the lookups are what fill the fallback table; before it, that
    // total would be 0.
    const size_t total = profile ? profile->GetTrophies(profile->GetMode()).size() : none.size();
    // Filled from the template text and not from the text on screen, so each showing starts from
    // the unfilled wording.
    m_counter->SetText(CRunnerPlayer::FillCountAndNeed(m_counter->GetTemplateText(), open, static_cast<int>(total)));
}

void CTrophyListWindow::OnCloseClicked(ui::CBaseWidget* sender, ui::CButtonWidget_EventType kind) {
    // A click on a disabled close button closes too.
    (void)kind;
    if (sender && sender->GetTag() == kCloseTag) Hide();
}

// Only detached, not deleted: the same window with its rows serves the next showing.
void CTrophyListWindow::OnHidden() {
    if (ui::CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
}
