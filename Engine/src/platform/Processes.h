#pragma once
#include <cstdint>
#include <string>

namespace QVX::platform {

// True for an http or https link without control characters or spaces; links come from
// files a user can edit, so nothing else is handed to the desktop's opener.
bool IsOpenableLink(const std::string& url);
// Starts xdg-open on the link with an argument vector (no shell); false when the link is
// refused or the program cannot be started.
bool OpenLink(const std::string& url);
// The pages of this process held in memory, in bytes (from /proc/self/statm); 0 when unknown.
uint64_t GetWorkingSetBytes();
// Gives the heap's free pages back to the system, so memory freed in bulk (a level's pictures,
// its decoded files) stops counting as this process's.
void ReturnFreeHeap();

}  // namespace QVX::platform
