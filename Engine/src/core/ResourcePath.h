#pragma once
#include <string>

namespace QVX {

// The one spelling of a resource path, so that every spelling of a file names one cache entry,
// one open layout and one pack entry: "\" is read as "/", empty and "." pieces are dropped and
// ".." takes back the piece before it. Case is kept. A leading "/" is read as the resource folder.
// One climb to a plain file name is kept ("../link.xml" lies beside the resource folder, as the
// pack does); any other path that leaves the resource folder is refused: false, `normal` empty.
bool NormalizeResourcePath(const std::string& path, std::string& normal);

// The line logged where a path is refused, the same wherever that happens.
std::string RefusedResourcePathMessage(const std::string& path);

}  // namespace QVX
