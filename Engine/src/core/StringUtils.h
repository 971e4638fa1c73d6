#pragma once
#include <string>
#include <vector>

namespace QVX {

// Pieces between delimiters, in order; empty pieces are dropped.
std::vector<std::string> Split(const std::string& text, char delimiter);
// Text before the last "." (all of it when there is none).
std::string RemoveExtension(const std::string& text);
// Text after the last "." (all of it when there is none).
std::string GetExtension(const std::string& text);
std::string IntToString(int value);
std::u16string IntToWString(int value);
// Replaces the first (or every) occurrence; the search goes on after the inserted text.
std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replace, bool all = true);
std::u16string ReplaceAll(const std::u16string& text, const std::u16string& find, const std::u16string& replace,
                          bool all = true);

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD rather than being dropped silently.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace QVX
