/*
 * Stores the engine's share of a profile as one "system" element, with a child per setting that
 * keeps its text in a "value" attribute. Save and Load must use the same child names, since a name
 * known to one side alone reads back as a missing value. Load passes what it finds through
 * ParseTruth and ReadVolume, so odd text still ends as a plain bool or a percentage from 0 to 100.
 */
#include "core/BasePlayer.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "core/StringUtils.h"

namespace QVX {

namespace {

pugi::xml_attribute ValueOf(const pugi::xml_node& system, const char* name) {
    return system.child(name).attribute("value");
}

// A hand-edited file may hold anything; the sound device wants a gain it can use.
float ReadVolume(const pugi::xml_node& system, const char* name) {
    const float volume = std::strtof(ValueOf(system, name).value(), nullptr);
    // strtof accepts "inf" and "nan" as numbers. "inf" becomes 100, while "-inf" and "nan" become
    // 0, because a comparison with nan is false.
    if (!std::isfinite(volume)) return volume > 0 ? 100.0f : 0.0f;
    if (volume < 0.0f) return 0.0f;
    return volume > 100.0f ? 100.0f : volume;
}

void AppendValue(pugi::xml_node& system, const char* name, const char* value) {
    system.append_child(name).append_attribute("value") = value;
}

// pugixml writes a bool as "true" or "false", which ParseTruth tells apart by the first letter.
void AppendValue(pugi::xml_node& system, const char* name, bool value) {
    system.append_child(name).append_attribute("value") = value;
}

void AppendValue(pugi::xml_node& system, const char* name, float value) {
    system.append_child(name).append_attribute("value") = value;
}

}  // namespace

bool CBasePlayer::ParseTruth(const char* text) {
    const char c = text ? text[0] : '\0';
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

void CBasePlayer::Reset() {
    m_created = true;
    m_corrupted = false;
    m_fullscreen = false;
    m_soundVolume = 50.0f;
    m_musicVolume = 50.0f;
    m_customCursor = false;
}

void CBasePlayer::Save(pugi::xml_node& document) {
    // This appends and does not replace: after two saves into one document, Load would read the
    // first element.
    pugi::xml_node system = document.append_child("system");
    AppendValue(system, "name", Utf16ToUtf8(m_name).c_str());
    AppendValue(system, "created", m_created);
    AppendValue(system, "fullscreen", m_fullscreen);
    AppendValue(system, "sound_volume", m_soundVolume);
    AppendValue(system, "music_volume", m_musicVolume);
    AppendValue(system, "custom_cursor", m_customCursor);
}

void CBasePlayer::Load(const pugi::xml_node& document) {
    const pugi::xml_node system = document.child("system");
    m_name = Utf8ToUtf16(ValueOf(system, "name").value());
    m_created = ParseTruth(ValueOf(system, "created").value());
    m_fullscreen = ParseTruth(ValueOf(system, "fullscreen").value());
    m_soundVolume = ReadVolume(system, "sound_volume");
    m_musicVolume = ReadVolume(system, "music_volume");
    m_customCursor = ParseTruth(ValueOf(system, "custom_cursor").value());
}

}  // namespace QVX
