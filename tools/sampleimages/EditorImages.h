#pragma once
#include <filesystem>
#include <string>
#include <vector>

// One level the editor can open: its number, whether it is a collector's level, and its road file.
struct SEditorPreviewLevel {
    int id = 0;
    bool lux = false;
    std::filesystem::path path;
};

// Under an images folder: the editor's selection marker (editor/selected.png) and a preview per
// level (editor/levels/<id>.jpg, lux: editor/levels_lux/<id>.jpg) that shows the level's road.
bool WriteEditorImages(const std::filesystem::path& folder, const std::vector<SEditorPreviewLevel>& levels);
