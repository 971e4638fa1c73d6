/*
 * Reduces a resource path to one spelling by splitting it at either slash, dropping empty and "."
 * pieces and letting ".." cancel the piece before it, so "a\b/../c.png" becomes "a/c.png".
 */
#include "core/ResourcePath.h"

#include <vector>

namespace QVX {

bool NormalizeResourcePath(const std::string& path, std::string& normal) {
    normal.clear();
    std::vector<std::string> pieces;
    int climbs = 0;  // ".." pieces above the resource folder
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string piece = path.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece == ".") continue;
        if (piece != "..") {
            pieces.push_back(piece);
        } else if (!pieces.empty()) {
            pieces.pop_back();
        } else if (++climbs > 1) {
            return false;
        }
    }
    // One step above the folder is allowed for a single name only: "../a.xml" passes, while
    // "../a/b.xml" and a bare ".." are refused.
    if (climbs == 1 && pieces.size() != 1) return false;
    if (climbs == 1) normal = "../";
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) normal += '/';
        normal += pieces[i];
    }
    return true;
}

std::string RefusedResourcePathMessage(const std::string& path) {
    return "Resource path leaves the resource folder, refused - " + path;
}

}  // namespace QVX
