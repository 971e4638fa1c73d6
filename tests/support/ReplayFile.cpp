/*
 * Converts replay events to and from their byte form and moves that form through files. Load reads
 * a whole file and hands it to Parse, and Save writes what Encode returns. Parse and Encode must
 * keep the same field order and record size, or saved files no longer read back. Parse only
 * returns its message, while Load and Save send theirs through Fail, which adds the path and logs
 * it.
 */
#include "ReplayFile.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/Logger.h"

namespace replayfile {

namespace {

using QVX::stratum::helpers::SReplayEvent;

// Six words of 4 bytes each; Encode has to write exactly that many for an event.
constexpr size_t kRecordSize = 24;

// Builds the value by shifts, so the result does not depend on the machine's byte order: the bytes
// 1, 2, 0, 0 give 1 + 2 * 256 = 513. The casts come before the shifts because a byte promoted to
// int could be shifted into the sign bit.
uint32_t ReadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The inverse of ReadWord, lowest byte first: 513 is appended as 1, 2, 0, 0.
void WriteWord(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Returns false in every case, so that callers can report and leave in one statement.
bool Fail(const std::string& path, const std::string& message, std::string& error) {
    error = "replay file '" + path + "': " + message;
    QVX::GetLog().WriteError(error);
    return false;
}

}  // namespace

bool Parse(const uint8_t* data, size_t size, std::vector<SReplayEvent>& events, std::string& error) {
    // An empty input passes and gives an empty list; 25 bytes fail, since one is left over.
    if (size % kRecordSize != 0) {
        error = std::to_string(size) + " bytes is not a whole number of " + std::to_string(kRecordSize) +
                "-byte records";
        return false;
    }
    // Records gather in a local list, and the caller's list is replaced only after the last one
    // has passed.
    std::vector<SReplayEvent> read;
    read.reserve(size / kRecordSize);
    for (size_t at = 0; at < size; at += kRecordSize) {
        const uint8_t* p = data + at;
        SReplayEvent e;
        e.type = static_cast<int32_t>(ReadWord(p));
        // Takes over the bit pattern unchanged; a numeric cast would turn the word into a
        // different float.
        e.wait = std::bit_cast<float>(ReadWord(p + 4));
        e.button = static_cast<int32_t>(ReadWord(p + 8));
        e.x = std::bit_cast<float>(ReadWord(p + 12));
        e.y = std::bit_cast<float>(ReadWord(p + 16));
        e.z = std::bit_cast<float>(ReadWord(p + 20));
        const size_t index = at / kRecordSize;
        // Treats MouseMove and KeyUp as the ends of the valid range, so a type added outside them
        // is refused until these bounds move.
        if (e.type < SReplayEvent::MouseMove || e.type > SReplayEvent::KeyUp) {
            error = "record " + std::to_string(index) + " has the unknown type " + std::to_string(e.type);
            return false;
        }
        // A NaN on the replay clock would make every later wait pass at once.
        if (!std::isfinite(e.wait) || e.wait < 0.0f || !std::isfinite(e.x) || !std::isfinite(e.y) ||
            !std::isfinite(e.z)) {
            error = "record " + std::to_string(index) + " holds a wait or position that is not a usable number";
            return false;
        }
        read.push_back(e);
    }
    events = std::move(read);
    return true;
}

std::vector<uint8_t> Encode(const std::vector<SReplayEvent>& events) {
    std::vector<uint8_t> out;
    out.reserve(events.size() * kRecordSize);
    for (const SReplayEvent& e : events) {
        WriteWord(out, static_cast<uint32_t>(e.type));
        WriteWord(out, std::bit_cast<uint32_t>(e.wait));
        WriteWord(out, static_cast<uint32_t>(e.button));
        WriteWord(out, std::bit_cast<uint32_t>(e.x));
        WriteWord(out, std::bit_cast<uint32_t>(e.y));
        WriteWord(out, std::bit_cast<uint32_t>(e.z));
    }
    return out;
}

bool Load(const std::string& path, std::vector<SReplayEvent>& events, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot be opened", error);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!Parse(bytes.data(), bytes.size(), events, why)) return Fail(path, why, error);
    return true;
}

bool Save(const std::string& path, const std::vector<SReplayEvent>& events, std::string& error) {
    const std::vector<uint8_t> bytes = Encode(events);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, which flushes, so a failure to open, write or flush shows up here.
    if (!out) return Fail(path, "cannot be written", error);
    return true;
}

}  // namespace replayfile
