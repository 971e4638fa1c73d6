/*
 * Works out which skin folder and picture file a building uses, and passes errors to the log.
 */
#include "objects/HomeBuildingLooks.h"

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/Logger.h"

std::string HomeBuildingSkin(const std::string& skin, const std::string& folder) {
    const QVX::SEngineServices& services = QVX::SEngineServices::Get();
    // The folder cannot be checked without a file system, so the skin is taken as it is.
    if (!services.files) {
        QVX::SEngineServices::ReportMissing("file system", "the building keeps the skin '" + skin + "'");
        return skin;
    }
    return services.files->DirectoryExists("images/elements/" + skin + folder) ? skin : std::string("night");
}

std::string HomeLevelPicture(const std::string& skin, const std::string& piece, int level) {
    // Skin "night", piece "/buildings/guard_tower/level_" and level 1 give
    // "images/elements/night/buildings/guard_tower/level_1.png".
    return "images/elements/" + skin + piece + std::to_string(level) + ".png";
}

void ReportHomeError(const std::string& message) { QVX::GetLog().WriteError(message); }
