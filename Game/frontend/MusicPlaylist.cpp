/*
 * Reads a list of track names once and plays one of them at a time through the sound manager. Play
 * draws a track and remembers its index, KeepPlaying draws the next when that one has ended, and
 * Stop clears the state that lets KeepPlaying act. The scenes reach all this through function
 * slots, which look the playlist up at the time of the call.
 */
#include "frontend/MusicPlaylist.h"

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"
#include "gameplay/FrontEndWindows.h"

CMusicPlaylist& CMusicPlaylist::GetInstance() {
    // Init runs inside the static's initialiser, so no caller can receive a playlist that is not
    // yet read. The object is not deleted.
    static CMusicPlaylist* playlist = [] {
        auto* made = new CMusicPlaylist();
        made->Init();
        return made;
    }();
    return *playlist;
}

void CMusicPlaylist::InstallFrontEndSlots() {
    SFrontEndWindows& slots = SFrontEndWindows::Get();
    slots.playMusic = [](int32_t avoid) { GetInstance().Play(avoid); };
    slots.stopMusic = [] { GetInstance().Stop(); };
    slots.keepMusic = [] { GetInstance().KeepPlaying(); };
}

void CMusicPlaylist::Init() {
    if (m_initialised) return;
    // Set before the reading, so a failed or unconfigured list is not tried again until Reload.
    m_initialised = true;
    m_count = 0;
    m_playing = false;
    m_current = -1;
    std::string path;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetString(kConfigKey, path);
    if (path.empty()) {
        QVX::GetLog().WriteInfo(std::string("no \"") + kConfigKey + "\" configured: the levels play no music");
        return;
    }
    Load(path);
}

// The sound manager is not called here, so a track that still sounds goes on; Stop must come first
// if it should end.
void CMusicPlaylist::Reload() {
    m_tracks.clear();
    m_reportedEmpty = false;
    m_initialised = false;
    Init();
}

void CMusicPlaylist::Load(const std::string& path) {
    QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
    if (!cache) {
        QVX::SEngineServices::ReportMissing("resource cache", "music list '" + path + "' not read");
        return;
    }
    QVX::IResource* resource = cache->GetResource(path);
    // A missing or broken file has been reported by the cache.
    if (auto* xml = dynamic_cast<QVX::CXMLResource*>(resource); xml && xml->GetParseResult()) {
        // Comments and other non-element nodes before the first track are passed over. The first
        // element counts under any name, the later ones only as "object".
        pugi::xml_node track = xml->GetDocument().document_element().first_child();
        while (track && track.type() != pugi::node_element) track = track.next_sibling();
        for (; track; track = track.next_sibling("object")) {
            m_tracks.emplace_back(track.attribute("name").value());
            ++m_count;
        }
    }
    // Given back whether or not it parsed as XML; the names were copied into strings and outlast
    // it.
    if (resource) cache->ReleaseResource(resource);
}

bool CMusicPlaylist::IsTrackPlaying(const std::string& id) {
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    return sounds && sounds->IsPlaying(id);
}

void CMusicPlaylist::Play(int32_t avoid) {
    // Comes before the empty check, and the index is valid because a current track exists only
    // after a successful draw.
    if (avoid == -1 && m_current != -1 && IsTrackPlaying(m_tracks[size_t(m_current)])) return;
    if (m_count <= 0) {
        if (!m_reportedEmpty) QVX::GetLog().WriteError("the music list has no tracks; no music plays");
        m_reportedEmpty = true;
        return;
    }
    m_playing = true;
    // With 3 tracks and avoid 1, a draw of 7 gives 1 and is repeated, while 8 gives 2 and is
    // taken. A single track skips the loop, which could not end with avoid 0.
    int32_t i = QVX::Rand15() % m_count;
    // With one track there is no other to draw: it plays again.
    if (m_count > 1)
        while (i == avoid) i = QVX::Rand15() % m_count;
    else
        i = 0;
    const std::string& id = m_tracks[size_t(i)];
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds)
        sounds->Play(id);
    else
        QVX::SEngineServices::ReportMissing("sound service", "music '" + id + "' not played");
    m_current = i;
}

void CMusicPlaylist::Stop() {
    // Cleared even without a sound service, so KeepPlaying stays quiet.
    m_current = -1;
    m_playing = false;
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    if (!sounds) return;
    for (const std::string& id : m_tracks)
        if (sounds->IsPlaying(id)) sounds->Stop(id);
}

// The ended track is passed as the one to avoid, so the next differs from it when the list has
// more than one.
void CMusicPlaylist::KeepPlaying() {
    if (m_playing && m_current != -1 && !IsTrackPlaying(m_tracks[size_t(m_current)])) Play(m_current);
}
