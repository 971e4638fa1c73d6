#pragma once

// The helper's tutorial calls: ShowTutorial, ShowTutorialWithNext, HideTutorial, HideCurrentTutorial.
void RegisterTutorialBindings();
