#pragma once
#include <string>
#include <vector>

#include "core/Vector.h"

// An item id and how many.
struct SItemCount {
    std::string id;
    int32_t count = 0;
};

// One field object type of the object configuration.
struct SObjectConfig {
    float takeTime = 0.0f;
    std::vector<SItemCount> gives;
    std::vector<SItemCount> needs;
    std::vector<SItemCount> stock;
    QVX::Vector selection;
    QVX::Vector arrow;
    QVX::Vector size;
    QVX::Vector progressBar;
    QVX::Vector questMark;
    bool hasQuestMark = false;
    float boundsLeft = 0.0f;
    float boundsTop = 0.0f;
    float boundsRight = 0.0f;
    float boundsBottom = 0.0f;
    // Relative to the object's centre; the mirror has every x negated.
    std::vector<QVX::Vector> polygon;
    std::vector<QVX::Vector> mirroredPolygon;
    bool bigSelector = false;
    std::string infoId;
};
