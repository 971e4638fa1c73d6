#pragma once

// Hands the in-game parts and the profile the front end's windows: the options and the credits
// (SFrontEndWindows), the trophy window and the sticker and collection windows (CRunnerPlayer).
void InstallFrontEndWindows();
