// CAnimation: an engine animation that keeps its texture alive through a counted handle of the
// resource manager, so the texture lasts exactly as long as some animation (or copy) uses it.
// Beside it the colour text that scripts use and the small texture helpers the animation and
// sprite entities share.
#pragma once

#include <string>

#include "Framework/Engine/hgeAnimation.h"
#include "Framework/ResourceManager.h"

struct lua_State;

class CAnimation : public hgeAnimation {
public:
    typedef CResourceManager::TexturePointer TextureHandle;

    // The animation is built on the handle's texture (none for an empty handle) and keeps a
    // copy of the handle; copies of the animation count the texture once more each.
    CAnimation(const TextureHandle& texture, int frames, float fps, float x, float y, float w, float h);
    CAnimation(const CAnimation& other) = default;
    ~CAnimation() override;

    const TextureHandle& GetTextureHandle() const { return m_texture; }

private:
    TextureHandle m_texture;
};

// The whole image of the resource manager's texture of that name as one frame at 1 frame per
// second, hot spot at the centre. The caller owns it. A name the resource manager cannot load
// throws its exception; a file that does not decode gives an animation of 0 by 0 without texture.
CAnimation* CreateAnimationByTextureName(const std::string& name);

// Colour text: "0x..." is read whole as hexadecimal digits (the "x" counts as F, the last eight
// digits survive); anything else as an unsigned decimal number, 0 when it starts with none.
DWORD ParseColor(const std::string& text);
// "0x" and eight upper-case hexadecimal digits.
std::string ColorToString(DWORD color);

// Size of the image a texture was loaded from (not the padded surface); 0 by 0 for none.
void GetTextureImageSize(HTEXTURE texture, float* width, float* height);
// An offset taken back into [0, size) from above by whole sizes; a negative one stays as it is,
// and a size of 0 (no texture) leaves it unchanged.
float WrapTextureOffset(float offset, float size);

// Owned copies that keep a counted texture: a CAnimation is copied as one (with its handle),
// anything else as the engine class.
hgeSprite* CopySprite(const hgeSprite& sprite);
hgeAnimation* CopyAnimation(const hgeAnimation& animation);

// The script classes "spr", "Animation" and "CAnimation" and the function
// "CreateAnimationByTextureName".
void RegisterAnimationBindings(lua_State* L);
