#include "frontend/SceneMap.h"

CSceneMap* CSceneMap::Create() { return CreateWidget<CSceneMap>(); }

void CSceneMap::Init() {
    DestroyChildren();
    m_luxSet = false;
    m_currentLevel = 1;
}

void CSceneMap::InitLux() {
    DestroyChildren();
    m_luxSet = true;
    m_currentLevel = 1;
}
