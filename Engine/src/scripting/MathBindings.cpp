/*
 * Binds Vector, FloatColor and Color to Lua through CClassBuilder chains. Vector is constructed
 * from two floats, the colours by creator functions that parse a string. Color's channels go
 * through free functions that convert between the script's unsigned numbers and the int interface
 * of the class, while the other two expose their fields as properties.
 */
#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/FloatColor.h"
#include "core/Vector.h"
#include "scripting/ClassBuilder.h"
#include "scripting/EngineBindings.h"

namespace QVX::stratum::scripting {

namespace {

// A nil or table argument arrives as an empty string and is still parsed; a number arrives as its
// digits.
FloatColor* LuaNewFloatColor(std::string text) {
    auto* color = new FloatColor();
    color->Parse(text);
    return color;
}

Color* LuaNewColor(std::string text) {
    auto* color = new Color();
    color->Parse(text);
    return color;
}

// Channels take the low byte of each argument.
void ColorSetColor(Color* c, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    // Masking wraps instead of clamping: 256 becomes 0, and -1, already turned into 0xFFFFFFFF by
    // the number conversion, becomes 255. Alpha comes first.
    c->SetColor(static_cast<int>(a & 0xFF), static_cast<int>(r & 0xFF), static_cast<int>(g & 0xFF),
                static_cast<int>(b & 0xFF));
}
// 32 bits fit a double exactly, so the packed value reaches the script without loss.
uint32_t ColorGetPacked(Color* c) { return c->GetPackedColor(); }
uint32_t ColorGetA(Color* c) { return static_cast<uint32_t>(c->GetA()); }
uint32_t ColorGetR(Color* c) { return static_cast<uint32_t>(c->GetR()); }
uint32_t ColorGetG(Color* c) { return static_cast<uint32_t>(c->GetG()); }
uint32_t ColorGetB(Color* c) { return static_cast<uint32_t>(c->GetB()); }
void ColorSetA(Color* c, uint32_t v) { c->SetA(static_cast<int>(v & 0xFF)); }
void ColorSetR(Color* c, uint32_t v) { c->SetR(static_cast<int>(v & 0xFF)); }
void ColorSetG(Color* c, uint32_t v) { c->SetG(static_cast<int>(v & 0xFF)); }
void ColorSetB(Color* c, uint32_t v) { c->SetB(static_cast<int>(v & 0xFF)); }

// Takes void* and ignores it, so one predicate serves both colour classes.
bool Always(void*) { return true; }

}  // namespace

void RegisterLuaMathTypes(lua_State*) {
    // A script gives two floats at construction and reaches z through its property.
    CClassBuilder<Vector>("Vector")
        .Constructor<float, float>()
        .Method("Normalize", &Vector::Normalize)
        .Method("DotProduct", &Vector::DotProduct)
        .Method("GetLength", &Vector::GetLength)
        .Property("x", &Vector::x)
        .Property("y", &Vector::y)
        .Property("z", &Vector::z);
    // The channels are the members themselves, so no byte masking happens here as it does in
    // Color's setters.
    CClassBuilder<FloatColor>("FloatColor")
        .Creator(&LuaNewFloatColor)
        .Collectable(&Always)
        .Method("SetColor", &FloatColor::SetColor)
        .Method("Normalize", &FloatColor::Normalize)
        .Method("GetPackedColor", &FloatColor::GetPackedColor)
        .Property("a", &FloatColor::a)
        .Property("r", &FloatColor::r)
        .Property("g", &FloatColor::g)
        .Property("b", &FloatColor::b);
    // The free functions take the Color pointer as their first parameter and are bound as methods
    // beside the member function Normalize.
    CClassBuilder<Color>("Color")
        .Creator(&LuaNewColor)
        .Collectable(&Always)
        .Method("SetColor", &ColorSetColor)
        .Method("Normalize", &Color::Normalize)
        .Method("GetPackedColor", &ColorGetPacked)
        .Method("GetA", &ColorGetA)
        .Method("GetR", &ColorGetR)
        .Method("GetG", &ColorGetG)
        .Method("GetB", &ColorGetB)
        .Method("SetA", &ColorSetA)
        .Method("SetR", &ColorSetR)
        .Method("SetG", &ColorSetG)
        .Method("SetB", &ColorSetB);
}

}  // namespace QVX::stratum::scripting
