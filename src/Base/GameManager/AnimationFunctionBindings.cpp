#include <string>
#include <typeinfo>

#include <luabind/detail/class_registry.hpp>
#include "Script/TrackedHolder.h"

#include "Base/GameManager/AnimationFunctions.h"
#include "Base/GameManager/GameManager.h"
#include "Entities/Animation.h"
#include "Entities/SpriteEntity.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"

hgeAnimation* GetResourceAnimation(const char* name) {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    return resources && name ? resources->GetAnimation(name) : nullptr;
}

void ChangeTextureRect(hgeAnimation* animation, float dx, float dy, float cutWidth, float cutHeight) {
    if (!animation) return;
    float width = 0, height = 0;
    GetTextureImageSize(animation->GetTexture(), &width, &height);
    float x = 0, y = 0, w = 0, h = 0;
    animation->GetTextureRect(&x, &y, &w, &h);
    x = WrapTextureOffset(x + dx, width);
    y = WrapTextureOffset(y + dy, height);
    w = width - cutWidth;
    if (w < 0) w = 1;
    h = height - cutHeight;
    if (h < 0) h = 1;
    animation->hgeSprite::SetTextureRect(x, y, w, h, true);
}

namespace {

hgeAnimation* GetAnimationByName(const std::string& name) { return GetResourceAnimation(name.c_str()); }

// The collector's until a scene object takes them over.
luabind::object ScriptCreateAnimation(lua_State* L, const std::string& fileName, float x, float y, float w, float h,
                                      int frames, float fps) {
    return ScriptTracking::GiveToScript(L, CreateAnimation(fileName, x, y, w, h, frames, fps));
}
luabind::object ScriptCreateAnimationByPath(lua_State* L, const std::string& fileName) {
    return ScriptTracking::GiveToScript(L, CreateAnimationByPath(fileName));
}

}  // namespace

void RegisterAnimationFunctions(lua_State* L) {
    using luabind::def;
    // "GetAnimation" answers the resource manager's (a plain reference); the made ones are the
    // collector's until a scene object takes them.
    luabind::module(L)[
        def("GetAnimation", &GetAnimationByName),
        def("CreateAnimation", &ScriptCreateAnimation),
        def("CreateAnimationByPath", &ScriptCreateAnimationByPath),
        def("ChangeTextureRect", &ChangeTextureRect)
    ];
    // Sprite entities belong to the entity manager; scripts use the members of "CEntity" on them.
    // A state without the entity classes (a test's own) gets none: the binding library cannot
    // derive from a class it does not know. In the program the start-up rows made "CEntity".
    luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
    if (registry && registry->find_class(typeid(TessikFramework::CEntity)))
        luabind::module(L)[luabind::class_<TessikFramework::CSpriteEntity, TessikFramework::CEntity>("SpriteEntity")];
}
