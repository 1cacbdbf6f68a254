#include "Entities/SpriteEntity.h"

#include <exception>

#include "Entities/Animation.h"
#include "Entities/EntityColor.h"
#include "Framework/GameLog.h"

namespace TessikFramework {

CSpriteEntity::CSpriteEntity() { SetActive(false); }

CSpriteEntity::~CSpriteEntity() { ReleaseSprite(); }

void CSpriteEntity::ReleaseSprite() {
    if (m_ownsSprite) delete m_sprite;
    m_sprite = nullptr;
    m_ownsSprite = false;
    // Only now that no sprite of ours draws it may the texture go.
    m_texture.Reset();
}

void CSpriteEntity::DrawSprite(float x, float y, DWORD color) {
    m_sprite->SetColor(color);
    m_sprite->RenderEx(x, y, GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

void CSpriteEntity::Render() {
    if (!m_sprite) return;
    DrawSprite(GetScrX(), GetScrY(), FadeColor(m_color, GetScrOpacity()));
    if (!m_ownsSprite) m_sprite->SetColor(0xFFFFFFFF);
}

void CSpriteEntity::SetSprite(hgeSprite* sprite) {
    // Releasing first would free what is about to be shown.
    if (sprite && sprite == m_sprite) {
        m_color = m_sprite->GetColor(0);
        return;
    }
    ReleaseSprite();
    m_sprite = sprite;
    if (m_sprite) m_color = m_sprite->GetColor(0);
}

void CSpriteEntity::SetSpriteCopy(const hgeSprite& sprite) {
    hgeSprite* copy = CopySprite(sprite);
    // A copy of our own sprite draws our texture still: the count must outlive the old sprite.
    const CResourceManager::TexturePointer texture = m_texture;
    ReleaseSprite();
    if (!texture.IsEmpty() && copy->GetTexture() == static_cast<HTEXTURE>(texture.Get())) m_texture = texture;
    m_sprite = copy;
    m_ownsSprite = true;
    m_color = m_sprite->GetColor(0);
}

void CSpriteEntity::SetTexture(const std::string& textureName) {
    ReleaseSprite();
    if (textureName.empty()) {
        m_sprite = new hgeSprite(0, 0, 0, 1, 1);
        m_ownsSprite = true;
        m_color = 0xFFFFFFFF;
        return;
    }
    MakeOwnedSprite(textureName, true, 0, 0, 0, 0);
}

void CSpriteEntity::CreateSprite(const std::string& textureName, float x, float y, float width, float height) {
    ReleaseSprite();
    MakeOwnedSprite(textureName, false, x, y, width, height);
}

bool CSpriteEntity::MakeOwnedSprite(const std::string& textureName, bool wholeImage, float x, float y, float width,
                                    float height) {
    CResourceManager::TexturePointer texture;
    if (!textureName.empty()) {
        try {
            texture = CResourceManager::Instance()->GetTexture(textureName);
        } catch (const std::exception& e) {
            // The resource manager has logged the name.
            GetGameLog()->Warning(std::string("CSpriteEntity: ") + e.what());
            return false;
        }
    }
    const HTEXTURE tex = static_cast<HTEXTURE>(texture.Get());
    if (wholeImage) {
        // Without a texture there is no image to cover.
        if (!tex) return false;
        x = 0;
        y = 0;
        GetTextureImageSize(tex, &width, &height);
    }
    m_sprite = new hgeSprite(tex, x, y, width, height);
    m_ownsSprite = true;
    m_sprite->SetHotSpot(width * 0.5f, height * 0.5f);
    m_color = 0xFFFFFFFF;
    m_texture = texture;
    return true;
}

}  // namespace TessikFramework
