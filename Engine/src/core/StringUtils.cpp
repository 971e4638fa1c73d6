/*
 * Turns text into other text: splitting, extensions, numbers, replacement and UTF-8 to UTF-16 in
 * both directions. The functions keep no state and return new strings, so the input stays as it
 * was. Both ReplaceAll overloads run one template, which is why narrow and UTF-16 text follow the
 * same rules. The two converters walk their input once, form one code point at a time and write it
 * out in the other encoding.
 */
#include "core/StringUtils.h"

namespace QVX {

std::vector<std::string> Split(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        auto end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        // Steps over the delimiter; when none was found, start becomes size + 1 and ends the loop.
        // "a,,b" split at ',' gives "a" and "b": the second comma is found at start itself, so
        // nothing is stored for it.
        start = end + 1;
    }
    return out;
}

std::string RemoveExtension(const std::string& text) {
    auto dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

std::string GetExtension(const std::string& text) {
    auto dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

std::string IntToString(int value) { return std::to_string(value); }

std::u16string IntToWString(int value) {
    std::string s = std::to_string(value);
    // Digits and the minus sign are ASCII, so each char widens to the same UTF-16 unit.
    return std::u16string(s.begin(), s.end());
}

namespace {

template <class S>
S ReplaceImpl(const S& text, const S& find, const S& replace, bool all) {
    // An empty pattern matches at every position, so replacing all of them would never end.
    if (find.empty()) return text;
    S out = text;
    typename S::size_type pos = 0;
    while ((pos = out.find(find, pos)) != S::npos) {
        out.replace(pos, find.size(), replace);
        // Skips the inserted text, so a replacement that contains the pattern still ends: "a" to
        // "aa" turns "aba" into "aabaa".
        pos += replace.size();
        if (!all) break;
    }
    return out;
}

}  // namespace

std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replace, bool all) {
    return ReplaceImpl(text, find, replace, all);
}

std::u16string ReplaceAll(const std::u16string& text, const std::u16string& find, const std::u16string& replace,
                          bool all) {
    return ReplaceImpl(text, find, replace, all);
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for the whole result, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // Stands for a byte that cannot start a sequence, such as a lone continuation byte: one
        // U+FFFD, one byte consumed.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 || (c & 0xF0) == 0xE0 || (c & 0xF8) == 0xF0) {
            size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            char32_t v = need == 2 ? (c & 0x1F) : need == 3 ? (c & 0x0F) : (c & 0x07);
            size_t k = 1;
            // Stops at the first byte that is not a continuation. A broken sequence becomes one
            // U+FFFD and the byte that broke it is decoded afresh: E2 82 41 gives U+FFFD, then
            // "A".
            for (; k < need && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) v = (v << 6) | (s[i + k] & 0x3F);
            len = k;
            if (k == need) {
                // Smallest value allowed for each sequence length, which refuses overlong forms:
                // C0 80 decodes to 0, below 0x80. Surrogates and values above 0x10FFFF are refused
                // too.
                static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
                bool ok = v >= minimum[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
                if (ok) cp = v;
            }
        }
        i += len;
        if (cp >= 0x10000) {
            // Surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten
            // bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half has been used with the high one; without this step it would be read
            // again as a lone surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // The value decides the length, one to four bytes, with six bits in each continuation
        // byte: U+20AC becomes E2 82 AC.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace QVX
