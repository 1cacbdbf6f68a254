// The script face of the engine's sprites and animations: "spr", "Animation" and "CAnimation".
// The classes have no constructor. An animation a script reaches through an object belongs to that
// object; one from "CreateAnimationByTextureName" is the garbage collector's until a scene object
// takes it over.
#include <stdexcept>
#include <string>

#include "Script/TrackedHolder.h"

#include "Entities/Animation.h"

namespace {

// A script may set any frame count; one that is not positive has no last frame to go to.
void Rewind(hgeAnimation& animation, bool toEnd) {
    const int frames = animation.GetFrames();
    animation.SetFrame(toEnd && frames > 0 ? frames - 1 : 0);
}

float GetHotX(const hgeAnimation& animation) {
    float x = 0, y = 0;
    animation.GetHotSpot(&x, &y);
    return x;
}

float GetHotY(const hgeAnimation& animation) {
    float x = 0, y = 0;
    animation.GetHotSpot(&x, &y);
    return y;
}

void SetColorText(hgeAnimation& animation, const std::string& color) { animation.SetColor(ParseColor(color)); }

// A quad has four vertices; any other index is the script's mistake, reported as its error.
DWORD GetVertexColor(const hgeAnimation& animation, int vertex) {
    if (vertex < 0 || vertex > 3) throw std::out_of_range("GetColor: the vertex must be 0 to 3");
    return animation.GetColor(vertex);
}

std::string GetColorStr(const hgeAnimation& animation) { return ColorToString(animation.GetColor(0)); }

// Scrolls a whole-image rectangle; the texture's wrapping repeats the image past its edges.
// The sprite's rectangle is set as it is: showing the frame again would move an offset rectangle
// back to the texture's left edge.
void ChangeTextureRect(hgeAnimation& animation, float dx, float dy) {
    float width = 0, height = 0;
    GetTextureImageSize(animation.GetTexture(), &width, &height);
    float x = 0, y = 0, w = 0, h = 0;
    animation.GetTextureRect(&x, &y, &w, &h);
    animation.hgeSprite::SetTextureRect(WrapTextureOffset(x + dx, width), WrapTextureOffset(y + dy, height), width,
                                        height, true);
}

// The collector's until a scene object takes it over.
luabind::object ScriptCreateAnimationByTextureName(lua_State* L, const std::string& name) {
    return ScriptTracking::GiveToScript(L, CreateAnimationByTextureName(name));
}

}  // namespace

void RegisterAnimationBindings(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    luabind::module(L)[
        class_<hgeSprite>("spr").def("SetFlip", &hgeSprite::SetFlip),
        class_<hgeAnimation, hgeSprite>("Animation")
            .def("Play", &hgeAnimation::Play)
            .def("Stop", &hgeAnimation::Stop)
            .def("Resume", &hgeAnimation::Resume)
            .def("IsPlaying", &hgeAnimation::IsPlaying)
            .def("GetFrame", &hgeAnimation::GetFrame)
            .def("SetFrame", &hgeAnimation::SetFrame)
            .def("GetFrames", &hgeAnimation::GetFrames)
            .def("SetFrames", &hgeAnimation::SetFrames)
            .def("Rewind", &Rewind)
            .def("SetMode", &hgeAnimation::SetMode)
            .def("GetMode", &hgeAnimation::GetMode)
            .def("GetSpeed", &hgeAnimation::GetSpeed)
            .def("SetSpeed", &hgeAnimation::SetSpeed)
            .def("SetHotSpot", &hgeSprite::SetHotSpot)
            .def("GetHotX", &GetHotX)
            .def("GetHotY", &GetHotY)
            .def("SetBlendMode", &hgeSprite::SetBlendMode)
            .def("GetWidth", &hgeSprite::GetWidth)
            .def("GetHeight", &hgeSprite::GetHeight)
            .def("SetColor", &SetColorText)
            .def("GetColor", &GetVertexColor)
            .def("GetColorStr", &GetColorStr)
            .def("SetTextureRect", &hgeAnimation::SetTextureRect)
            .def("ChangeTextureRect", &ChangeTextureRect),
        class_<CAnimation, hgeAnimation>("CAnimation"),
        // A name that cannot be loaded throws: the binding turns that into the script's error.
        def("CreateAnimationByTextureName", &ScriptCreateAnimationByTextureName)
    ];
}
