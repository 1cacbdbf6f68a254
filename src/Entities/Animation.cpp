#include "Entities/Animation.h"

#include <cmath>
#include <sstream>

#include "Framework/Utils.h"

CAnimation::CAnimation(const TextureHandle& texture, int frames, float fps, float x, float y, float w, float h)
    : hgeAnimation(static_cast<HTEXTURE>(texture.Get()), frames, fps, x, y, w, h), m_texture(texture) {}

// The handle goes first (member before base): the texture outlives no user of it, and the
// engine part needs nothing of it on the way out.
CAnimation::~CAnimation() {}

void GetTextureImageSize(HTEXTURE texture, float* width, float* height) {
    *width = 0;
    *height = 0;
    if (!texture) return;
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge) return;
    *width = static_cast<float>(hge->Texture_GetWidth(texture, true));
    *height = static_cast<float>(hge->Texture_GetHeight(texture, true));
    hge->Release();
}

float WrapTextureOffset(float offset, float size) {
    if (!(size > 0)) return offset;
    // Far past the texture one subtraction may change nothing at all: take the remainder first,
    // so the walk below is short whatever the script asked.
    if (offset >= size * 1024.0f) offset = std::fmod(offset, size);
    while (offset >= size) offset -= size;
    return offset;
}

CAnimation* CreateAnimationByTextureName(const std::string& name) {
    const CAnimation::TextureHandle texture = CResourceManager::Instance()->GetTexture(name);
    float width = 0, height = 0;
    GetTextureImageSize(static_cast<HTEXTURE>(texture.Get()), &width, &height);
    CAnimation* animation = new CAnimation(texture, 1, 1.0f, 0, 0, width, height);
    animation->SetHotSpot(width * 0.5f, height * 0.5f);
    return animation;
}

DWORD ParseColor(const std::string& text) {
    if (text.compare(0, 2, "0x") == 0) return static_cast<DWORD>(ASCIItoHEX(text.c_str()));
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // A text that starts with no number reads as 0.
    DWORD value = 0;
    in >> value;
    return value;
}

std::string ColorToString(DWORD color) { return UIntToHexString(color); }

hgeSprite* CopySprite(const hgeSprite& sprite) {
    if (const CAnimation* counted = dynamic_cast<const CAnimation*>(&sprite)) return new CAnimation(*counted);
    return new hgeSprite(sprite);
}

hgeAnimation* CopyAnimation(const hgeAnimation& animation) {
    if (const CAnimation* counted = dynamic_cast<const CAnimation*>(&animation)) return new CAnimation(*counted);
    return new hgeAnimation(animation);
}
