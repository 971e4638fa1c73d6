/*
 * Keeps player profiles in a row of slots, moves them between memory and the save folder, and
 * applies the current player's settings through callbacks. m_currentIndex names the slot in use,
 * or -1 for none. SetPlayers and SetSaveFolder come before LoadAll, and without a save folder
 * loading and saving do nothing. A profile is a scrambled file plus a companion holding its
 * length: WriteProfile writes the pair in an order that lets LoadProfile recognise and finish an
 * interrupted save. Values files are scrambled too but have no companion.
 */
#include "core/PlayersManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "core/FileSystem.h"
#include "core/Logger.h"
#include "core/ScreenInfo.h"
#include "core/StringUtils.h"
#include "platform/Files.h"

namespace QVX {

namespace {

// Any fixed non-zero byte: a scrambled file then never begins with "<?xml".
constexpr uint8_t kScrambleByte = 0xA7;
constexpr const char* kPlayersFile = "players.dat";
// The length of player_0.dat is kept in player_0.dat.size.
constexpr const char* kCompanionSuffix = ".size";

std::string Serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    SFileData data = CFileSystem::ReadDiskFile(path);
    if (data.notFound) return {};
    return std::vector<uint8_t>(data.bytes.get(), data.bytes.get() + data.size);
}

// The companion's little-endian length; a missing or short companion reads as 0.
uint32_t ReadStoredLength(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    if (bytes.size() < 4) return 0;
    // The bytes 10 27 00 00 read as 0x2710, which is 10000. Each byte is widened to unsigned
    // before its shift, so a top byte of 0x80 or more cannot run into a sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool BeginsWithXmlDeclaration(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 5 && std::memcmp(bytes.data(), "<?xml", 5) == 0;
}

// A missing file is no error, so callers can name files that may never have existed. A failed
// deletion is logged and the caller carries on.
void RemoveIfPresent(const std::string& path) {
    if (platform::IsRegularFile(path) && !platform::RemoveFile(path))
        GetLog().WriteError("cannot delete " + path + ": " + std::strerror(errno));
}

// "current_player" is a decimal number and nothing else; false for anything else.
bool ParseIndex(const char* text, int& out) {
    if (!text || !*text) return false;
    // strtol reports overflow through errno and never clears it, so an old value has to go first.
    // The end test below turns away text such as "3x", and the range test matters where long is
    // wider than int.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// The capitals U+0410 to U+042F have their small forms 0x20 higher, so U+0416 becomes U+0436.
// Characters outside that range come back unchanged.
char16_t LowerCyrillic(char16_t c) { return (c >= 0x0410 && c <= 0x042F) ? static_cast<char16_t>(c + 0x20) : c; }

std::u16string CPlayersManager::FoldName(const std::u16string& name) {
    std::u16string folded = name;
    // The C library's towlower in the C locale folds A to Z only; done by hand so that a
    // locale set by anyone in the process cannot change which names count as one.
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
        c = LowerCyrillic(c);
    }
    return folded;
}

// XOR with a fixed byte undoes itself, so the same call scrambles and restores: '<' is 0x3C,
// becomes 0x9B, and a second pass gives 0x3C again. The size stays the same, so a length taken
// from the text also holds for the file.
void CPlayersManager::Scramble(uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes[i] ^= kScrambleByte;
}

void CPlayersManager::SetPlayers(std::vector<std::unique_ptr<CBasePlayer>> players,
                                 std::unique_ptr<CBasePlayer> defaultPlayer) {
    m_players = std::move(players);
    // A player's slot number must equal its index in m_players; DeletePlayer renews it after each
    // swap. The default player gets -1 because it stands outside the row.
    for (size_t i = 0; i < m_players.size(); ++i) m_players[i]->SetSlot(static_cast<int>(i));
    m_defaultPlayer = std::move(defaultPlayer);
    if (m_defaultPlayer) m_defaultPlayer->SetSlot(-1);
}

CBasePlayer* CPlayersManager::GetPlayer(int slot) {
    if (slot < 0 || slot >= GetSlotCount()) return nullptr;
    return m_players[static_cast<size_t>(slot)].get();
}

int CPlayersManager::GetCreatedCount() const {
    int count = 0;
    for (const auto& p : m_players) count += p->IsCreated() ? 1 : 0;
    return count;
}

std::string CPlayersManager::FolderUtf8() const { return Utf16ToUtf8(m_saveFolder); }

std::string CPlayersManager::GetProfilePath(int slot) const {
    // The name is appended directly, so the save folder must end with its separator.
    return FolderUtf8() + "player_" + std::to_string(slot) + ".dat";
}

void CPlayersManager::SetSaveFolder(const std::string& company, const std::string& product,
                                    const std::string& publisher) {
    m_saveFolder = GetUserDataFolder(company, product, publisher);
    m_playersFilePath = m_saveFolder + Utf8ToUtf16(kPlayersFile);
    // A missing directory is only logged. The path stays set, so later saves are still attempted
    // and report their own errors.
    if (!platform::IsDirectory(FolderUtf8()))
        GetLog().WriteError("cannot create the save folder " + FolderUtf8() + "; profiles will not be kept");
}

CBasePlayer* CPlayersManager::GetCurrentPlayer() {
    // An index of -1 or one past the row gives null here and leads to the default player, which
    // may itself be null.
    if (CBasePlayer* p = GetPlayer(m_currentIndex)) return p;
    return m_defaultPlayer.get();
}

// ---- loading ----

bool CPlayersManager::ReadProfile(std::vector<uint8_t> bytes, uint32_t storedLength, CBasePlayer& player,
                                  const std::string& path) {
    const size_t length = bytes.size();
    // A hand-edited profile is plain XML; anything else was scrambled.
    if (length > 10 && !BeginsWithXmlDeclaration(bytes)) Scramble(bytes.data(), length);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), length);
    // Both tests must pass. The length catches a file cut short or paired with another save's
    // companion, and a missing companion reads as 0, so even sound XML is refused then. Anyone
    // editing a profile by hand must keep the companion's length in step.
    if (storedLength == length && parsed) {
        player.Load(doc);
        return true;
    }
    GetLog().Write("File is corrupted! " + path);
    if (storedLength == length)
        GetLog().WriteError("player file " + path + " is not valid XML: " + parsed.description());
    // The reset comes before the mark and the name so that it cannot wipe them out. pugixml keeps
    // what it parsed before an error, so the name can often be recovered from a damaged file.
    player.Reset();
    player.SetCorrupted(true);
    if (const pugi::xml_node name = doc.child("system").child("name"))
        player.SetName(Utf8ToUtf16(name.attribute("value").value()));
    return false;
}

void CPlayersManager::LoadProfile(int slot) {
    const std::string path = GetProfilePath(slot);
    const std::string companion = path + kCompanionSuffix;
    const std::string newCompanion = platform::TemporaryPathFor(companion);
    // A profile temporary is never needed again: the save it belonged to either renamed it
    // already or left the previous profile whole.
    RemoveIfPresent(platform::TemporaryPathFor(path));
    if (!platform::IsRegularFile(path)) {
        // Without a profile there is no save for a new companion to complete. The slot's player is
        // left as it was.
        RemoveIfPresent(newCompanion);
        return;
    }
    std::vector<uint8_t> bytes = ReadBytes(path);
    uint32_t stored = ReadStoredLength(companion);
    if (platform::IsRegularFile(newCompanion)) {
        // A save stopped between renaming the profile and renaming its companion: the new
        // companion matches the new profile and completes that save.
        if (stored != bytes.size() && ReadStoredLength(newCompanion) == bytes.size()) {
            // Say a save replaced 1800 bytes with 1850 and stopped between the renames: the old
            // companion says 1800, the file has 1850 bytes and so does the new companion, which is
            // therefore moved into place.
            const std::string error = platform::RenameSynced(newCompanion, companion);
            if (error.empty()) {
                // The length was read before the rename, so without this ReadProfile would compare
                // against the old one and reject the profile.
                stored = static_cast<uint32_t>(bytes.size());
                GetLog().WriteInfo("completed an interrupted save of " + path);
            } else {
                GetLog().WriteError(error);
            }
        }
        // After a completed save there is nothing left to delete. A new companion from a save that
        // stopped before its profile was renamed goes here.
        RemoveIfPresent(newCompanion);
    }
    ReadProfile(std::move(bytes), stored, *m_players[static_cast<size_t>(slot)], path);
}

void CPlayersManager::LoadPlayersFile() {
    const std::string path = Utf16ToUtf8(m_playersFilePath);
    // Without the file m_currentIndex keeps its value.
    if (path.empty() || !platform::IsRegularFile(path)) return;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size()))
        GetLog().WriteError(path + " is not valid XML; the first profile is taken");
    const pugi::xml_attribute attribute = doc.child("config").attribute("current_player");
    // A missing attribute leaves 0, the first profile, while one that is present but unusable
    // gives -1. A stored -1 is accepted as it stands. With five slots "4" is accepted and "5" is
    // not.
    int index = 0;
    if (attribute && (!ParseIndex(attribute.value(), index) || index < -1 || index >= GetSlotCount())) {
        GetLog().WriteError(std::string("current_player \"") + attribute.value() + "\" in " + path +
                            " names no player slot; no profile is current");
        index = -1;
    }
    m_currentIndex = index;
}

void CPlayersManager::LoadAll() {
    if (m_saveFolder.empty()) return;
    // The file of slot 0 alone decides whether this is a first start. That works because AddPlayer
    // fills the first free slot and DeletePlayer moves later profiles down, so saved profiles
    // begin at slot 0.
    if (!platform::IsRegularFile(GetProfilePath(0))) {
        // First start.
        if (m_useDefaultPlayer && GetSlotCount() > 0) {
            m_players[0]->Reset();
            m_currentIndex = 0;
        } else {
            m_currentIndex = -1;
        }
    } else {
        LoadPlayersFile();
        for (int slot = 0; slot < GetSlotCount(); ++slot) LoadProfile(slot);
    }
    // This comes after the loading because it reads the settings of the player the index now
    // names.
    ApplyCurrentPlayer();
}

void CPlayersManager::ApplyCurrentPlayer() {
    CBasePlayer* p = GetCurrentPlayer();
    if (!p) return;
    if (m_output.setCustomCursor) m_output.setCustomCursor(p->IsCustomCursor());
    if (m_output.setWindowMode) m_output.setWindowMode(p->IsFullscreen());
    // Volumes are kept as percentages and passed on as fractions, so 75 becomes 0.75. The ambience
    // group follows the sound volume, having no setting of its own here.
    if (m_output.setGroupVolume) {
        m_output.setGroupVolume(p->GetSoundVolume() / 100.0f, "ambience");
        m_output.setGroupVolume(p->GetSoundVolume() / 100.0f, "sounds");
        m_output.setGroupVolume(p->GetMusicVolume() / 100.0f, "music");
    }
}

// ---- saving ----

bool CPlayersManager::Continue(ESaveStep step) { return !m_saveStepHook || m_saveStepHook(step); }

bool CPlayersManager::WriteProfile(int slot) {
    pugi::xml_document doc;
    m_players[static_cast<size_t>(slot)]->Save(doc);
    std::string text = Serialise(doc);
    Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    const uint32_t length = static_cast<uint32_t>(text.size());
    // Lowest byte first, the order ReadStoredLength puts together again.
    const uint8_t size[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    const std::string path = GetProfilePath(slot);
    const std::string companion = path + kCompanionSuffix;
    const std::string newPath = platform::TemporaryPathFor(path);
    const std::string newCompanion = platform::TemporaryPathFor(companion);
    // Both temporaries first, then the profile's rename, then the companion's: a load
    // between the two renames finds the new companion and finishes the job.
    std::string error = platform::WriteFileSynced(newCompanion, size, sizeof size);
    // A hook that answers false stops the save on the spot and leaves the files as they are,
    // without the clean-up a real error gets, so the state of an interrupted save can be produced
    // at each step.
    if (error.empty() && !Continue(ESaveStep::CompanionWritten)) return false;
    if (error.empty()) error = platform::WriteFileSynced(newPath, text.data(), text.size());
    if (error.empty() && !Continue(ESaveStep::ProfileWritten)) return false;
    if (error.empty()) error = platform::RenameSynced(newPath, path);
    // Up to this point the old profile and its companion have not been touched, so removing the
    // two temporaries is enough to undo the attempt.
    if (!error.empty()) {
        GetLog().WriteError("the player profile was not saved, the previous one is kept: " + error);
        RemoveIfPresent(newPath);
        RemoveIfPresent(newCompanion);
        return false;
    }
    if (!Continue(ESaveStep::ProfileRenamed)) return false;
    error = platform::RenameSynced(newCompanion, companion);
    if (!error.empty()) {
        // The new companion stays: the next start completes the save with it.
        GetLog().WriteError("the player profile's length was not saved: " + error);
        return false;
    }
    return Continue(ESaveStep::CompanionRenamed);
}

// The temporaries go as well, or a later load could find a leftover companion for a profile that
// no longer exists.
void CPlayersManager::RemoveProfileFiles(int slot) {
    const std::string path = GetProfilePath(slot);
    RemoveIfPresent(path);
    RemoveIfPresent(path + kCompanionSuffix);
    RemoveIfPresent(platform::TemporaryPathFor(path));
    RemoveIfPresent(platform::TemporaryPathFor(path + kCompanionSuffix));
}

bool CPlayersManager::SavePlayersFile() {
    if (m_saveFolder.empty()) return false;
    pugi::xml_document doc;
    doc.append_child("config").append_attribute("current_player") = m_currentIndex;
    const std::string text = Serialise(doc);
    const std::string error = platform::ReplaceFile(Utf16ToUtf8(m_playersFilePath), text.data(), text.size());
    if (!error.empty()) GetLog().WriteError("the current player was not saved: " + error);
    return error.empty();
}

void CPlayersManager::SaveAll() {
    if (m_saveFolder.empty()) return;
    SavePlayersFile();
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        // Clearing the files of empty slots keeps the folder in step with the row. After the first
        // of three profiles is deleted, the others sit in slots 0 and 1, and an old player_2.dat
        // left behind would return as a third on the next start.
        if (m_players[static_cast<size_t>(slot)]->IsCreated()) WriteProfile(slot);
        else RemoveProfileFiles(slot);
    }
}

void CPlayersManager::SaveCurrentPlayer() {
    if (m_saveFolder.empty()) return;
    // The index is settled before the players file is written, so that file and the profile saved
    // below name the same slot.
    if (m_currentIndex == -1 && GetSlotCount() > 0) m_currentIndex = 0;
    SavePlayersFile();
    CBasePlayer* p = GetPlayer(m_currentIndex);
    // An index left on a slot that holds no profile (the only one deleted) saves no profile.
    if (p && p->IsCreated()) WriteProfile(m_currentIndex);
}

// ---- profiles ----

bool CPlayersManager::AddPlayer(const std::u16string& name) {
    int slot = -1;
    // The loop ends at the first slot without a profile, which keeps the created ones together at
    // the front.
    for (int i = 0; i < GetSlotCount() && slot < 0; ++i) {
        if (!m_players[static_cast<size_t>(i)]->IsCreated()) slot = i;
    }
    if (slot < 0) {
        GetLog().WriteError("every player slot holds a profile; " + Utf16ToUtf8(name) + " was not added");
        return false;
    }
    // Taken before the reset, which may be of the very profile the index points at.
    const CBasePlayer* current = GetPlayer(m_currentIndex);
    // Only a player in a slot is a source for the settings. The default player is not, so without
    // a current slot the new profile keeps what Reset gives it.
    const bool copy = current != nullptr;
    const float music = copy ? current->GetMusicVolume() : 0.0f;
    const float sound = copy ? current->GetSoundVolume() : 0.0f;
    const bool fullscreen = copy && current->IsFullscreen();
    const bool cursor = copy && current->IsCustomCursor();
    CBasePlayer& p = *m_players[static_cast<size_t>(slot)];
    p.Reset();
    p.SetName(name);
    // The settings are put back after the reset, which would otherwise overwrite them.
    if (copy) {
        p.SetMusicVolume(music);
        p.SetSoundVolume(sound);
        p.SetFullscreen(fullscreen);
        p.SetCustomCursor(cursor);
    }
    // Moved before SaveAll so that the players file already names the new player.
    m_currentIndex = slot;
    SaveAll();
    return true;
}

void CPlayersManager::DeletePlayer(int slot) {
    CBasePlayer* p = GetPlayer(slot);
    if (!p || !p->IsCreated()) {
        GetLog().WriteError("no player profile in slot " + std::to_string(slot) + " to delete");
        return;
    }
    // The mark stays with the object while it is swapped to the end of the row, where AddPlayer
    // can use it again.
    p->SetCreated(false);
    RemoveProfileFiles(slot);
    // Swapping neighbours carries the emptied player to the last slot and moves the later ones
    // down in order: A, B, C without B becomes A, C, empty.
    for (int i = slot; i + 1 < GetSlotCount(); ++i) {
        std::swap(m_players[static_cast<size_t>(i)], m_players[static_cast<size_t>(i) + 1]);
        m_players[static_cast<size_t>(i)]->SetSlot(i);
        m_players[static_cast<size_t>(i) + 1]->SetSlot(i + 1);
    }
    // With index 2, deleting slot 0 gives 1, still the same player. Deleting slot 2 itself, the
    // last of three, leaves 2 against a count of 2 and so gives 1, the new last one. Deleting the
    // only profile would give -1, which is raised to 0.
    if (slot < m_currentIndex) --m_currentIndex;
    if (m_currentIndex >= GetCreatedCount()) --m_currentIndex;
    if (m_currentIndex < 0) m_currentIndex = 0;
    // The moved profiles have new slot numbers and so new file names, so every slot is written or
    // cleared again.
    SaveAll();
}

bool CPlayersManager::IsNameUsed(bool skipCurrent, const std::u16string& name) {
    // Both names are folded before comparing, so "IVAN" and "ivan" count as the same. With
    // skipCurrent the current player's own name is no obstacle to renaming that player.
    const std::u16string folded = FoldName(name);
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        const CBasePlayer& p = *m_players[static_cast<size_t>(slot)];
        if (!p.IsCreated() || (skipCurrent && slot == m_currentIndex)) continue;
        if (FoldName(p.GetName()) == folded) return true;
    }
    return false;
}

// ---- values files ----

CValuesStore CPlayersManager::ReadValues(std::vector<uint8_t> bytes, const std::string& path) {
    CValuesStore values;
    // Unlike a profile, a values file is unscrambled without a look at its first bytes, so plain
    // XML is not accepted here.
    Scramble(bytes.data(), bytes.size());
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        GetLog().WriteError("values file " + path + " cannot be read: " + parsed.description());
        return values;
    }
    // The first element, whatever its name.
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node e = root.child("element"); e; e = e.next_sibling("element")) {
        const std::string id = e.attribute("id").value();
        // pugixml gives an empty string for a missing attribute, so an element with no type or an
        // unknown one matches no branch below and is skipped.
        const char* type = e.attribute("type").value();
        const pugi::xml_attribute value = e.attribute("value");
        if (std::strcmp(type, "int") == 0) values.SetInt(id, value.as_int());
        else if (std::strcmp(type, "bool") == 0) values.SetBool(id, CBasePlayer::ParseTruth(value.value()));
        else if (std::strcmp(type, "float") == 0) values.SetFloat(id, std::strtof(value.value(), nullptr));
        else if (std::strcmp(type, "string") == 0) values.SetString(id, value.value());
    }
    return values;
}

CValuesStore CPlayersManager::LoadValues(const std::string& fileName) {
    if (m_saveFolder.empty()) return {};
    const std::string path = FolderUtf8() + fileName;
    // A file not yet saved is an ordinary case: the store comes back empty and nothing is logged.
    if (!platform::IsRegularFile(path)) return {};
    return ReadValues(ReadBytes(path), path);
}

bool CPlayersManager::SaveValues(const CValuesStore& values, const std::string& fileName) {
    if (m_saveFolder.empty()) return false;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("elements");
    // The value attribute is returned unset so that each loop below assigns its own type and
    // pugixml formats it. The type names must stay the ones ReadValues compares with, or the
    // entries are dropped on loading.
    auto add = [&root](const std::string& id, const char* type) {
        pugi::xml_node e = root.append_child("element");
        e.append_attribute("id") = id.c_str();
        e.append_attribute("type") = type;
        return e.append_attribute("value");
    };
    for (const auto& [id, v] : values.Ints()) add(id, "int") = v;
    for (const auto& [id, v] : values.Bools()) add(id, "bool") = v;
    for (const auto& [id, v] : values.Floats()) add(id, "float") = v;
    for (const auto& [id, v] : values.Strings()) add(id, "string") = v.c_str();
    std::string text = Serialise(doc);
    Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    const std::string path = FolderUtf8() + fileName;
    const std::string error = platform::ReplaceFile(path, text.data(), text.size());
    if (!error.empty()) GetLog().WriteError("values file " + fileName + " was not saved: " + error);
    return error.empty();
}

}  // namespace QVX
