// The framework's plain push button: a normal, a hover and a pressed sprite cut from one texture,
// a caption from the string table drawn with the resource font "Main", and an optional hot key
// that presses it. It tells its listener of every hover change, press and release, whether or not
// the listener allows input.
#pragma once

#include <string>

#include "Entities/GUIEntity.h"
#include "Framework/Engine/hge.h"
#include "Framework/ResourceManager.h"

class hgeSprite;

namespace TessikFramework {

class CButtonListener;

class CButtonEntity : public CGUIEntity {
public:
    // The listener is not owned and may be null (then nobody is told).
    CButtonEntity(const std::string& name, CButtonListener* listener);
    ~CButtonEntity() override;

    // Mouse processing, then the hot key: the key of this frame equal to it presses the button.
    void Update(float dt) override;
    // The sprite of the state (unrotated), then the caption.
    void Render() override;
    // Goes on and drops a press the hot key left standing.
    void Go() override;
    void OnMouseOver(bool entered) override;
    void OnLeftButton(bool down) override;

    // Three sprites of width x height stacked downwards in the resource manager's texture of
    // that name, from (x, y): normal, hover, pressed, each with its hot spot at its centre. A
    // texture that cannot be had gives no sprites (logged).
    void SetSprites(const std::string& textureName, float x, float y, float width, float height);

    void SetCaptionKey(const std::string& key) { m_captionKey = key; }
    const std::string& GetCaptionKey() const { return m_captionKey; }
    void SetCaptionOffset(float x, float y) {
        m_captionOffsetX = x;
        m_captionOffsetY = y;
    }
    float GetCaptionOffsetX() const { return m_captionOffsetX; }
    float GetCaptionOffsetY() const { return m_captionOffsetY; }
    // 0: none.
    void SetHotKey(int keyCode) { m_hotKey = keyCode; }
    int GetHotKey() const { return m_hotKey; }
    void SetColor(DWORD color) { m_color = color; }
    DWORD GetColor() const { return m_color; }
    CButtonListener* GetListener() const { return m_listener; }

    bool IsPressed() const { return m_pressed; }
    hgeSprite* GetNormalSprite() const { return m_normalSprite; }
    hgeSprite* GetHoverSprite() const { return m_hoverSprite; }
    hgeSprite* GetPressedSprite() const { return m_pressedSprite; }
    // The sprite the state draws: pressed before hover before normal, a missing one skipped.
    hgeSprite* GetStateSprite() const;

private:
    void FreeSprites();
    void RenderCaption();

    CButtonListener* m_listener = nullptr;
    std::string m_captionKey;
    DWORD m_color = 0xFFFFFFFF;
    hgeSprite* m_normalSprite = nullptr;
    hgeSprite* m_hoverSprite = nullptr;
    hgeSprite* m_pressedSprite = nullptr;
    bool m_hovered = false;
    bool m_pressed = false;
    int m_hotKey = 0;
    float m_captionOffsetX = 0;
    float m_captionOffsetY = 0;

    // The count on the sprites' texture, held as long as they draw it.
    CResourceManager::TexturePointer m_texture;
    // What was reported missing already, so that the frame loop logs it once.
    std::string m_reportedKey;
    bool m_reportedFont = false;
};

}  // namespace TessikFramework
