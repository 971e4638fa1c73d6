/*
 * Saves linked GL programs as files and loads them back into program objects. Key joins the
 * driver's names with the sources, FileFor hashes that text into a file name, and Store and Load
 * write and read the same record layout. The full key is stored in the record, so the hash only
 * has to find the file, not prove that it is the right one.
 */
#include "platform/ProgramBinaryCache.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace QVX::platform {

namespace {

// "MVPB", the format version, then the driver's format, the key and the binary, each length first.
constexpr char kMagic[4] = {'M', 'V', 'P', 'B'};
// Raise this whenever the record layout changes, so that Load turns older files away.
constexpr uint32_t kVersion = 1;

// Writes the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// With fewer than four bytes left, both the position and the value stay untouched.
bool GetU32(const std::string& in, size_t& at, uint32_t& v) {
    if (in.size() < at + 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    at += 4;
    return true;
}

std::string GLText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Changing this hash changes every file name, so programs already stored would no longer be found.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string CProgramBinaryCache::Key(const char* vertexSource, const char* fragmentSource) {
    return GLText(GL_VENDOR) + '\n' + GLText(GL_RENDERER) + '\n' + GLText(GL_VERSION) + '\n' +
           (vertexSource ? vertexSource : "") + '\n' + (fragmentSource ? fragmentSource : "");
}

std::string CProgramBinaryCache::FileFor(const std::string& key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(Fnv1a(key)));
    return m_folder + "/" + name;
}

bool CProgramBinaryCache::Load(const std::string& key, uint32_t program) const {
    if (!IsEnabled()) return false;
    std::ifstream in(FileFor(key), std::ios::binary);
    if (!in) return false;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = sizeof kMagic;
    uint32_t version = 0, format = 0, keyLength = 0, binaryLength = 0;
    if (data.size() < at || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) return false;
    // Each length is checked against the bytes that remain before it is used. Comparing the whole
    // key catches two keys that hash to the same name.
    if (!GetU32(data, at, version) || version != kVersion || !GetU32(data, at, format) ||
        !GetU32(data, at, keyLength) || data.size() - at < keyLength || data.compare(at, keyLength, key) != 0)
        return false;
    at += keyLength;
    // The binary must fill the rest of the file exactly, so a cut or lengthened file is refused
    // before the driver sees it.
    if (!GetU32(data, at, binaryLength) || data.size() - at != binaryLength || binaryLength == 0) return false;
    glProgramBinary(program, format, data.data() + at, GLsizei(binaryLength));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary leaves an error behind; the caller's checks must not see it.
    while (glGetError() != GL_NO_ERROR) {
    }
    return ok == GL_TRUE;
}

void CProgramBinaryCache::Store(const std::string& key, uint32_t program) const {
    if (!IsEnabled()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A driver that offers no program binaries reports length 0, and nothing is written.
    if (length <= 0) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, kVersion);
    PutU32(out, format);
    PutU32(out, uint32_t(key.size()));
    out += key;
    PutU32(out, uint32_t(written));
    out.append(binary.data(), size_t(written));
    std::error_code ec;
    // A failure here is not tested, since opening the file below then fails and ends the store.
    std::filesystem::create_directories(m_folder, ec);
    // Written aside and renamed, so a reader never sees half a file.
    const std::string file = FileFor(key), temporary = file + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
        f.write(out.data(), std::streamsize(out.size()));
        if (!f) {
            f.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // replaces an older record in one step. The process id in its name keeps two running games
    // from writing to the same one.
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

std::string CProgramBinaryCache::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Relative paths are passed over, as they would depend on the working directory. With neither
    // variable usable the result is empty, which disables the cache.
    if (xdg && *xdg == '/') return std::string(xdg) + "/morvane/programs";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::string(home) + "/.cache/morvane/programs";
}

}  // namespace QVX::platform
