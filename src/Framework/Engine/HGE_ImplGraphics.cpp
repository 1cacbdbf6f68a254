// Drawing: scenes, the one shared vertex buffer and its batches, blend words, the second texture
// stage, clipping and the global transform.
#include <cmath>
#include <cstring>

#include "Framework/Engine/HGE_Impl.h"

using Video::RenderState;

void HGE_Impl::InitLost() {
    if (!m_backend) return;
    Video::Backend& b = *m_backend;
    // The states that the remembered blend word -1 stands for (every bit set: colour add, alpha
    // blending, z-write), so the first primitive finds the device as the word says.
    b.SetRenderState(RenderState::SrcBlend, Video::BlendSrcAlpha);
    b.SetRenderState(RenderState::DestBlend, Video::BlendInvSrcAlpha);
    b.SetRenderState(RenderState::ZWrite, 1);
    b.SetRenderState(RenderState::Stage0ColorOp, Video::OpAdd);
    b.SetRenderState(RenderState::Stage1ColorOp, Video::OpModulate);
    b.SetRenderState(RenderState::Stage1ColorArg1, Video::ArgTexture);
    b.SetRenderState(RenderState::Stage1ColorArg2, Video::ArgCurrent);
    b.SetRenderState(RenderState::Stage1AlphaOp, Video::OpModulate);
    b.SetRenderState(RenderState::Stage1AlphaArg1, Video::ArgTexture);
    b.SetRenderState(RenderState::Stage0AddressClamp, m_textureClamp ? 1 : 0);
    b.SetRenderState(RenderState::Stage1AddressClamp, 1);
    b.SetTextureTransform(1, nullptr);
    b.BindTexture(0, 0);
    b.BindTexture(1, 0);
    // A reset device draws on the whole screen again.
    m_clip = false;
    b.SetScissor(false, 0, 0, m_screenWidth, m_screenHeight);

    m_nPrim = 0;
    m_curPrimType = HGEPRIM_QUADS;
    m_curBlendMode = -1;
    m_curTexture = 0;
    m_curTexture2 = 0;
}

void HGE_Impl::RenderBatch(bool endScene) {
    if (!m_backend) return;
    if (m_nPrim > 0) {
        if (!m_transform) {
            m_backend->Draw(m_curPrimType, m_vertices.data(), m_nPrim);
        } else {
            // The global transform of Gfx_SetTransform, applied to a copy of the batch.
            std::vector<hgeVertex> v(m_vertices.begin(), m_vertices.begin() + size_t(m_nPrim) * m_curPrimType);
            const float c = std::cos(m_trRot), s = std::sin(m_trRot);
            for (hgeVertex& p : v) {
                const float x = (p.x - m_trX) * m_trHScale, y = (p.y - m_trY) * m_trVScale;
                p.x = x * c - y * s + m_trX + m_trDx;
                p.y = x * s + y * c + m_trY + m_trDy;
            }
            m_backend->Draw(m_curPrimType, v.data(), m_nPrim);
        }
    }
    m_nPrim = 0;
    if (endScene) m_inScene = false;
}

void HGE_Impl::SetBlendMode(int blend) {
    Video::Backend& b = *m_backend;
    if (blend & BLEND_EXPLICIT) {
        // The first bit found names the factor; 0x100 and 0x80000 are the defaults.
        Video::BlendFactor src = Video::BlendSrcAlpha;
        if (blend & BLEND_SRC_ZERO) src = Video::BlendZero;
        else if (blend & BLEND_SRC_ONE) src = Video::BlendOne;
        else if (blend & BLEND_SRC_SRCCOLOR) src = Video::BlendSrcColor;
        else if (blend & BLEND_SRC_INVSRCCOLOR) src = Video::BlendInvSrcColor;
        else if (blend & BLEND_SRC_INVSRCALPHA) src = Video::BlendInvSrcAlpha;
        else if (blend & BLEND_SRC_DESTALPHA) src = Video::BlendDestAlpha;
        else if (blend & BLEND_SRC_INVDESTALPHA) src = Video::BlendInvDestAlpha;
        else if (blend & BLEND_SRC_DESTCOLOR) src = Video::BlendDestColor;
        else if (blend & BLEND_SRC_INVDESTCOLOR) src = Video::BlendInvDestColor;

        Video::BlendFactor dst = Video::BlendInvSrcAlpha;
        if (blend & BLEND_DST_ZERO) dst = Video::BlendZero;
        else if (blend & BLEND_DST_ONE) dst = Video::BlendOne;
        else if (blend & BLEND_DST_SRCCOLOR) dst = Video::BlendSrcColor;
        else if (blend & BLEND_DST_INVSRCCOLOR) dst = Video::BlendInvSrcColor;
        else if (blend & BLEND_DST_SRCALPHA) dst = Video::BlendSrcAlpha;
        else if (blend & BLEND_DST_DESTALPHA) dst = Video::BlendDestAlpha;
        else if (blend & BLEND_DST_INVDESTALPHA) dst = Video::BlendInvDestAlpha;
        else if (blend & BLEND_DST_DESTCOLOR) dst = Video::BlendDestColor;
        else if (blend & BLEND_DST_INVDESTCOLOR) dst = Video::BlendInvDestColor;

        b.SetRenderState(RenderState::SrcBlend, src);
        b.SetRenderState(RenderState::DestBlend, dst);
        b.SetRenderState(RenderState::Stage1ColorArg1, Video::ArgTexture);
        b.SetRenderState(RenderState::Stage1ColorArg2, Video::ArgCurrent);
        b.SetRenderState(RenderState::Stage1ColorOp, Video::OpModulate);
    } else {
        // Compared with the previous word whatever it was, an explicit one included.
        const int changed = blend ^ m_curBlendMode;
        b.SetRenderState(RenderState::SrcBlend, Video::BlendSrcAlpha);
        if (changed & BLEND_ALPHABLEND)
            b.SetRenderState(RenderState::DestBlend,
                             (blend & BLEND_ALPHABLEND) ? Video::BlendInvSrcAlpha : Video::BlendOne);
        if (changed & BLEND_ZWRITE) b.SetRenderState(RenderState::ZWrite, (blend & BLEND_ZWRITE) ? 1 : 0);
        if (changed & BLEND_COLORADD) {
            b.SetRenderState(RenderState::Stage0ColorOp, (blend & BLEND_COLORADD) ? Video::OpAdd : Video::OpModulate);
            b.SetRenderState(RenderState::Stage1ColorOp, Video::OpModulate);
        }
        b.SetRenderState(RenderState::Stage1ColorOp, Video::OpModulate);
        b.SetRenderState(RenderState::Stage1ColorArg1, Video::ArgTexture);
        b.SetRenderState(RenderState::Stage1ColorArg2, Video::ArgCurrent);
        b.SetRenderState(RenderState::Stage1AlphaOp, Video::OpModulate);
        b.SetRenderState(RenderState::Stage1AlphaArg1, Video::ArgTexture);
    }
    m_curBlendMode = blend;
}

bool HGE_CALL HGE_Impl::Gfx_BeginScene(HTARGET target) {
    if (!m_deviceReady) {
        PostError("%s", "Gfx_BeginScene: System_Initiate wasn't called");
        return false;
    }
    if (m_inScene) {
        PostError("%s", "Gfx_BeginScene: Scene is already being rendered");
        return false;
    }
    if (target) {
        PostError("%s", "Gfx_BeginScene: render targets are not supported");
        return false;
    }
    m_backend->BeginScene();
    m_inScene = true;
    m_nPrim = 0;
    return true;
}

void HGE_CALL HGE_Impl::Gfx_EndScene() {
    if (!m_inScene) return;
    RenderBatch(true);
    m_backend->EndScene();
}

void HGE_CALL HGE_Impl::Gfx_Clear(DWORD color) {
    if (!m_deviceReady) return;
    // Whatever is queued was drawn before the clear.
    RenderBatch();
    m_backend->Clear(color);
}

void HGE_CALL HGE_Impl::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) {
    if (!m_inScene) return;
    if (m_curPrimType != HGEPRIM_LINES || m_nPrim >= kVertexBufferSize / HGEPRIM_LINES || m_curTexture ||
        m_curTexture2 || m_curBlendMode != BLEND_DEFAULT) {
        RenderBatch();
        m_curPrimType = HGEPRIM_LINES;
        if (m_curBlendMode != BLEND_DEFAULT) SetBlendMode(BLEND_DEFAULT);
        if (m_curTexture) {
            m_backend->BindTexture(0, 0);
            m_curTexture = 0;
        }
        if (m_curTexture2) {
            m_backend->BindTexture(1, 0);
            m_curTexture2 = 0;
        }
    }
    // Only position, depth and colour: lines are never textured.
    hgeVertex* v = &m_vertices[size_t(m_nPrim) * HGEPRIM_LINES];
    v[0].x = x1;
    v[0].y = y1;
    v[1].x = x2;
    v[1].y = y2;
    v[0].z = v[1].z = z;
    v[0].col = v[1].col = color;
    ++m_nPrim;
}

void HGE_CALL HGE_Impl::Gfx_RenderTriple(const hgeTriple* triple) {
    if (!m_inScene || !triple) return;
    if (m_curPrimType != HGEPRIM_TRIPLES || m_nPrim >= kVertexBufferSize / HGEPRIM_TRIPLES ||
        m_curTexture != triple->tex || m_curBlendMode != triple->blend) {
        RenderBatch();
        m_curPrimType = HGEPRIM_TRIPLES;
        if (m_curBlendMode != triple->blend) SetBlendMode(triple->blend);
        if (triple->tex != m_curTexture) {
            m_backend->BindTexture(0, FindTexture(triple->tex) ? triple->tex : 0);
            m_curTexture = triple->tex;
        }
        if (m_curTexture2) {
            m_backend->BindTexture(1, 0);
            m_curTexture2 = 0;
        }
    }
    std::memcpy(&m_vertices[size_t(m_nPrim) * HGEPRIM_TRIPLES], triple->v, sizeof(hgeVertex) * HGEPRIM_TRIPLES);
    ++m_nPrim;
}

void HGE_CALL HGE_Impl::Gfx_RenderQuad(const hgeQuad* quad) {
    if (!m_inScene || !quad) return;
    if (m_curPrimType != HGEPRIM_QUADS || m_nPrim >= kVertexBufferSize / HGEPRIM_QUADS ||
        m_curTexture != quad->tex || m_curTexture2 != quad->tex2 || m_curBlendMode != quad->blend) {
        RenderBatch();
        m_curPrimType = HGEPRIM_QUADS;
        if (m_curBlendMode != quad->blend) SetBlendMode(quad->blend);
        if (quad->tex != m_curTexture) {
            m_backend->BindTexture(0, FindTexture(quad->tex) ? quad->tex : 0);
            m_curTexture = quad->tex;
        }
        if (quad->tex2 != m_curTexture2) {
            m_backend->BindTexture(1, FindTexture(quad->tex2) ? quad->tex2 : 0);
            m_curTexture2 = quad->tex2;
        }
    }

    if (quad->tex2) {
        // Stage 1 samples the second texture at its own scale and offset; the matrix is device
        // state and applies to the batch as it is drawn.
        const float W = float(Texture_GetWidth(quad->tex)), H = float(Texture_GetHeight(quad->tex));
        const float W2 = float(Texture_GetWidth(quad->tex2)), H2 = float(Texture_GetHeight(quad->tex2));
        const float dx2 = W2 * (quad->v[1].tx2 - quad->v[0].tx2);
        const float dy2 = H2 * (quad->v[2].ty2 - quad->v[1].ty2);
        // A zero-width (or zero-height) second rectangle or scale has no scale: keep 1.
        float sx = 1.0f, sy = 1.0f;
        if (dx2 != 0.0f && quad->scaleX != 0.0f) sx = (W * (quad->v[1].tx - quad->v[0].tx)) / dx2 / quad->scaleX;
        if (dy2 != 0.0f && quad->scaleY != 0.0f) sy = (H * (quad->v[2].ty - quad->v[1].ty)) / dy2 / quad->scaleY;
        float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        if (quad->offsetX != 0.0f || quad->offsetY != 0.0f) {
            m[12] = -quad->offsetX;
            m[13] = -quad->offsetY;
        }
        m_backend->SetTextureTransform(1, m);
    }

    std::memcpy(&m_vertices[size_t(m_nPrim) * HGEPRIM_QUADS], quad->v, sizeof(hgeVertex) * HGEPRIM_QUADS);
    ++m_nPrim;
}

hgeVertex* HGE_CALL HGE_Impl::Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend,
                                             int* max_prim) {
    if (!m_inScene) return nullptr;
    if (prim_type != HGEPRIM_LINES && prim_type != HGEPRIM_TRIPLES && prim_type != HGEPRIM_QUADS) return nullptr;
    RenderBatch();
    m_curPrimType = prim_type;
    if (m_curBlendMode != blend) SetBlendMode(blend);
    // The two stages are compared each on its own.
    if (tex != m_curTexture) {
        m_backend->BindTexture(0, FindTexture(tex) ? tex : 0);
        m_curTexture = tex;
    }
    if (tex2 != m_curTexture2) {
        m_backend->BindTexture(1, FindTexture(tex2) ? tex2 : 0);
        m_curTexture2 = tex2;
    }
    if (max_prim) *max_prim = kVertexBufferSize / prim_type;
    return m_vertices.data();
}

void HGE_CALL HGE_Impl::Gfx_FinishBatch(int nprim) {
    if (!m_inScene) return;
    const int maxPrim = kVertexBufferSize / m_curPrimType;
    m_nPrim = nprim < 0 ? 0 : nprim > maxPrim ? maxPrim : nprim;
}

void HGE_CALL HGE_Impl::Gfx_SetClipping(int x, int y, int w, int h) {
    if (!m_deviceReady) return;
    RenderBatch();
    if (x == 0 && y == 0 && w == 0 && h == 0) {
        m_clip = false;
        m_backend->SetScissor(false, 0, 0, m_screenWidth, m_screenHeight);
        return;
    }
    // Cut to the screen; what lies wholly outside leaves an empty rectangle.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x > m_screenWidth) x = m_screenWidth;
    if (y > m_screenHeight) y = m_screenHeight;
    if (w > m_screenWidth - x) w = m_screenWidth - x;
    if (h > m_screenHeight - y) h = m_screenHeight - y;
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    m_clip = true;
    m_clipX = x;
    m_clipY = y;
    m_clipW = w;
    m_clipH = h;
    m_backend->SetScissor(true, x, y, w, h);
}

void HGE_CALL HGE_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                         float vscale) {
    RenderBatch();
    // A vertical scale of 0 means no transform.
    m_transform = vscale != 0.0f;
    m_trX = x;
    m_trY = y;
    m_trDx = dx;
    m_trDy = dy;
    m_trRot = rot;
    m_trHScale = hscale;
    m_trVScale = vscale;
}
