/*
 * Supplies the names, the drawing and the key test that the logo screen template calls. A logo's
 * name is also its sprite's name, so the table decides both which screen opens next and which
 * picture is drawn.
 */
#include "Screens/Common/LogoScreen.h"

#include "Framework/CEngine.h"
#include "Framework/GameLog.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"

namespace LogoChain {

namespace {

const char* const kNames[] = {"VantorLogo", "DistrLogo", "DalmorLogo", "Skellan2Logo"};
const int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

const float kScreenWidth = 1024.0f;
const float kScreenHeight = 768.0f;

}  // namespace

// Index 3 gives the screen after the logos; -1 or 4 gives an empty string instead of reading
// outside the table.
const char* ScreenName(int index) { return index >= 0 && index < kNameCount ? kNames[index] : ""; }

// Texture 0 means no picture, so the quad shows just the colour that Draw sets.
hgeSprite* NewBackdrop() { return new hgeSprite(0, 0.0f, 0.0f, 1.0f, 1.0f); }

void Draw(hgeSprite* backdrop, const std::string& spriteName, float opacity) {
    const DWORD alpha = static_cast<DWORD>(255.0f * opacity) & 0xFF;
    // An opacity of 0.2 gives alpha 51; backdrop and logo share the colour and so fade together.
    const DWORD color = (alpha << 24) | 0xFFFFFF;
    if (backdrop) {
        backdrop->SetColor(color);
        backdrop->RenderStretch(0.0f, 0.0f, kScreenWidth, kScreenHeight);
    }
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    if (hgeSprite* logo = resources ? resources->GetSprite(spriteName.c_str()) : nullptr) {
        logo->SetColor(color);
        logo->RenderStretch(0.0f, 0.0f, kScreenWidth, kScreenHeight);
    }
}

bool KeyPressed() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    HGE* hge = engine ? engine->GetHGE() : nullptr;
    return hge && hge->Input_GetKey() != 0;
}

void LogFirstFrame(const std::string& name) { GetGameLog()->Debug("Logo shown: " + name); }

}  // namespace LogoChain
