// The texture store: every texture has a CPU copy (ARGB, packed rows) beside the backend's, so
// locks read without the device and write locks upload what changed on unlock. A texture's
// handle is the backend's id for it.
#include <cstdlib>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/ImageDecoder.h"

// Handle 0 means no texture, and AddTexture never stores one under it. The result points into the
// map entry and must not be used once that texture is erased.
HGE_Impl::Texture* HGE_Impl::FindTexture(HTEXTURE tex) {
    if (!tex) return nullptr;
    auto it = m_textures.find(tex);
    return it == m_textures.end() ? nullptr : &it->second;
}

// Both Texture_Create and Texture_Load end here. argb must hold width * height pixels: the backend
// reads them first, and only then is the vector moved into the map entry as the CPU copy.
HTEXTURE HGE_Impl::AddTexture(int width, int height, std::vector<uint32_t>&& argb) {
    if (!m_deviceReady) {
        PostError("%s", "Can't create texture: System_Initiate wasn't called");
        return 0;
    }
    const uint32_t id = m_backend->CreateTexture(width, height, argb.data());
    if (!id) {
        PostError("Can't create texture %d x %d", width, height);
        return 0;
    }
    // Without this test m_textures[id] would return the entry of a live texture, and its size and
    // pixels would be overwritten.
    if (m_textures.count(id)) {
        PostError("Can't create texture: id %u is in use", id);
        return 0;
    }
    Texture& t = m_textures[id];
    t.backendId = id;
    t.width = t.originalWidth = width;
    t.height = t.originalHeight = height;
    t.argb = std::move(argb);
    return id;
}

HTEXTURE HGE_CALL HGE_Impl::Texture_Create(int width, int height) {
    // Must come before the vector is sized: a negative side cast to size_t would become a huge
    // count.
    if (!ImageDecoder::SizeAllowed(width, height)) {
        PostError("Can't create texture %d x %d", width, height);
        return 0;
    }
    // Zero in ARGB is transparent black, so a new texture starts fully transparent.
    std::vector<uint32_t> argb(size_t(width) * size_t(height), 0);
    return AddTexture(width, height, std::move(argb));
}

// A non-zero size means that filename is not a path but points to that many bytes of image data.
HTEXTURE HGE_CALL HGE_Impl::Texture_Load(const char* filename, DWORD size, bool bMipmap) {
    (void)bMipmap;  // no mipmaps: the game draws textures at their own size
    if (!filename) {
        PostError("%s", "Can't load texture: no file");
        return 0;
    }
    const unsigned char* data;
    size_t length;
    void* owned = nullptr;
    std::string name;
    if (size) {
        data = static_cast<const unsigned char*>(static_cast<const void*>(filename));
        length = size;
        name = "(memory)";
    } else {
        DWORD fileSize = 0;
        owned = Resource_Load(filename, &fileSize);
        if (!owned) {
            PostError("Can't load texture: %s", filename);
            return 0;
        }
        data = static_cast<const unsigned char*>(owned);
        length = fileSize;
        name = filename;
    }

    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    std::string error;
    const bool decoded = ImageDecoder::Decode(data, length, argb, width, height, error);
    // Decoding has finished with the file data, so it is released before either outcome. For an
    // image in memory owned is still null, and free does nothing; the caller keeps that buffer.
    std::free(owned);
    if (!decoded) {
        PostError("Can't load texture: %s: %s", name.c_str(), error.c_str());
        return 0;
    }
    return AddTexture(width, height, std::move(argb));
}

void HGE_Impl::ReleaseBinding(HTEXTURE tex) {
    // One texture can be bound to both stages, so each is tested and cleared separately below.
    if (tex != m_curTexture && tex != m_curTexture2) return;
    // What is queued still uses the texture: draw it before the texture goes.
    if (m_inScene) RenderBatch();
    if (tex == m_curTexture) {
        m_backend->BindTexture(0, 0);
        m_curTexture = 0;
    }
    if (tex == m_curTexture2) {
        m_backend->BindTexture(1, 0);
        m_curTexture2 = 0;
    }
}

void HGE_CALL HGE_Impl::Texture_Free(HTEXTURE tex) {
    Texture* t = FindTexture(tex);
    if (!t) return;
    // The order matters: queued drawing is flushed and the bindings cleared while the backend
    // texture exists. The entry is erased last because t points into it.
    ReleaseBinding(tex);
    m_backend->DeleteTexture(t->backendId);
    m_textures.erase(tex);
}

int HGE_CALL HGE_Impl::Texture_GetWidth(HTEXTURE tex, bool bOriginal) {
    Texture* t = FindTexture(tex);
    if (!t) return 0;
    return bOriginal ? t->originalWidth : t->width;
}

int HGE_CALL HGE_Impl::Texture_GetHeight(HTEXTURE tex, bool bOriginal) {
    Texture* t = FindTexture(tex);
    if (!t) return 0;
    return bOriginal ? t->originalHeight : t->height;
}

// Returns a pointer into the CPU copy. Rows are the full texture width apart, even when a smaller
// rectangle is locked. A zero width or height selects the whole texture and ignores left and top.
DWORD* HGE_CALL HGE_Impl::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height) {
    Texture* t = FindTexture(tex);
    if (!t) {
        PostError("Can't lock texture %u: no such texture", tex);
        return nullptr;
    }
    if (t->locked) {
        PostError("Can't lock texture %u: it is locked already", tex);
        return nullptr;
    }
    if (width && height) {
        // Subtracting from the texture's size avoids an overflow in left + width. In a texture 256
        // wide, a rectangle 64 wide may start at 192 at most.
        if (left < 0 || top < 0 || width < 0 || height < 0 || left > t->width - width || top > t->height - height) {
            PostError("Can't lock texture %u: rectangle %d, %d, %d x %d is outside it", tex, left, top, width, height);
            return nullptr;
        }
    } else {
        left = top = 0;
        width = t->width;
        height = t->height;
    }
    t->locked = true;
    t->lockReadOnly = bReadOnly;
    t->lockX = left;
    t->lockY = top;
    t->lockW = width;
    t->lockH = height;
    // For a texture 256 wide, left 16 and top 2 give pixel 2 * 256 + 16 = 528.
    return t->argb.data() + size_t(top) * size_t(t->width) + size_t(left);
}

void HGE_CALL HGE_Impl::Texture_Unlock(HTEXTURE tex) {
    Texture* t = FindTexture(tex);
    if (!t || !t->locked) return;
    // The upload covers just the locked rectangle, with the texture's width as the row step. A
    // read-only lock uploads nothing, so pixels changed under one would stay in the CPU copy
    // alone.
    if (!t->lockReadOnly && m_backend) {
        m_backend->UpdateTexture(t->backendId, t->lockX, t->lockY, t->lockW, t->lockH,
                                 t->argb.data() + size_t(t->lockY) * size_t(t->width) + size_t(t->lockX), t->width);
    }
    t->locked = false;
}
