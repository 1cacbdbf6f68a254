// An entity that draws one engine sprite at its screen place, angle, scale and opacity. It has no
// update of its own and is built inactive, so the entity manager never updates it; an effector
// animates it only as a separate child entity.
#pragma once

#include <string>

#include "Framework/Engine/hgeSprite.h"
#include "Framework/Entity.h"
#include "Framework/ResourceManager.h"

namespace TessikFramework {

class CSpriteEntity : public CEntity {
public:
    CSpriteEntity();
    ~CSpriteEntity() override;

    void Render() override;

    // Shows the sprite borrowed (null: none); the colour becomes its first vertex's. A borrowed
    // sprite is white again after each draw, for its other users.
    void SetSprite(hgeSprite* sprite);
    // Shows an owned copy; a counted animation's copy counts its texture too.
    void SetSpriteCopy(const hgeSprite& sprite);
    // An owned sprite over the whole image of the resource manager's texture of that name, hot
    // spot at its centre; an empty name gives a 1 x 1 sprite without texture (hot spot at its
    // corner), which scaled up is a plain rectangle. A name that cannot be loaded shows none.
    void SetTexture(const std::string& textureName);
    // An owned sprite over that rectangle of the named texture (none for an empty name), hot spot
    // at its centre.
    void CreateSprite(const std::string& textureName, float x, float y, float width, float height);

    hgeSprite* GetSprite() const { return m_sprite; }
    bool OwnsSprite() const { return m_ownsSprite; }
    void SetColor(DWORD color) { m_color = color; }
    DWORD GetColor() const { return m_color; }

protected:
    void ReleaseSprite();
    // Draws the sprite at (x, y) with the entity's screen angle and scales in the colour given.
    void DrawSprite(float x, float y, DWORD color);

    hgeSprite* m_sprite = nullptr;
    DWORD m_color = 0xFFFFFFFF;
    bool m_ownsSprite = false;

private:
    // Takes the texture and shows an owned sprite over the rectangle; false when there is none.
    bool MakeOwnedSprite(const std::string& textureName, bool wholeImage, float x, float y, float width,
                         float height);

    // The resource manager's count on the owned sprite's texture, held as long as the sprite.
    CResourceManager::TexturePointer m_texture;
};

}  // namespace TessikFramework
