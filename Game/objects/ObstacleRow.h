#pragma once
#include <string>

class CBasePathObject;

// What the obstacle types differ in, one row a type key; the shared obstacle classes read
// their row instead of every type writing the same code again.
struct SObstacleRow {
    // How far the object's colour changes reach.
    enum ECascade { Cascade_None, Cascade_Self, Cascade_SelfAndContainer };
    // What the end of the work does besides any done sound.
    enum EWorkDone {
        WorkDone_Nothing,
        // The base's fade and shrink of the whole object.
        WorkDone_HideResource,
        // The whole object fades out and stays.
        WorkDone_FadeOut,
        // The hidden second look fades in.
        WorkDone_ShowSecond,
        // The class does it.
        WorkDone_Own,
    };

    const char* key;
    CBasePathObject* (*create)();
    int kind;
    int performer;
    // Played on each work stroke; null for none.
    const char* strokeSound;
    // While this booster is active the description id gets "_booster"; null for none.
    const char* booster;
    // Subtracted from the layer once the object stands in the field.
    int depthDrop;
    ECascade cascade;
    EWorkDone workDone;
    // Played when the work is done; null for none.
    const char* doneSound;
    // Clip obstacles: the clip file ("{skin}" is the object's skin), the prefix of the two
    // configuration offsets (null: none), and whether the work start times the Carry clip to
    // the take time.
    const char* clipFile;
    const char* offsetPrefix;
    bool carryTimedToWork;
    // Image obstacles: the main and second image ("{skin}" as above; null: none).
    const char* mainImage;
    const char* secondImage;
    // The particle effect; whether it plays from the start, and bursts on each stroke.
    const char* effectFile;
    bool effectPlays;
    bool effectBursts;
};

// The row of the type key; null for a key that is not an obstacle.
const SObstacleRow* FindObstacleRow(const std::string& key);
// Every row, for the factory.
const SObstacleRow* ObstacleRowsBegin();
const SObstacleRow* ObstacleRowsEnd();
// The path with "{skin}" replaced.
std::string ObstacleSkinPath(const char* pattern, const std::string& skin);
// Gives the factory a creator for every obstacle type key.
void RegisterObstacleTypes();
