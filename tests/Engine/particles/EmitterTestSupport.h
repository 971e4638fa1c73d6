#pragma once
#include <map>
#include <string>

#include "../ui/ImageTestSupport.h"
#include "core/Random.h"
#include "managers/EngineWidgetTypes.h"
#include "particles/EmmiterWidget.h"
#include "particles/Particle.h"

namespace emitter_test {

using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::particles::CParticle;

// Emitter files in a temporary resource folder, a white particle texture, a recording renderer.
class EmitterTest : public widget_test::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        WriteSolidPng("images/dot.png", 4, 4);
        QVX::SeedRand15(12345);
    }

    // An emitter file with every required element; an entry of `elements` replaces the element
    // of that name (an empty text leaves it out), other names are added.
    static std::string File(const std::map<std::string, std::string>& elements = {},
                            const std::string& rootAttributes = "texture='images/dot.png' count='10'") {
        std::map<std::string, std::string> e = {
            {"velocity", "<velocity velocity='0' max_velocity='0'/>"},
            {"angle", "<angle angle='0' max_angle='0'/>"},
            {"size", "<size sizex='8' sizey='8' sizez='8' maxsizex='8' maxsizey='8' maxsizez='8'/>"},
            {"color",
             "<color><start r='255' g='255' b='255' a='255'/><mid r='255' g='255' b='255' a='255'/>"
             "<end r='255' g='255' b='255' a='255'/></color>"},
            {"life_time", "<life_time time='1' max_time='1'/>"},
            {"angular_velocity", "<angular_velocity velocity='0' max_velocity='0'/>"},
            {"speed", "<speed speed='0' max_speed='0'/>"},
            {"emission_rate", "<emission_rate rate='0'/>"},
            {"additive", "<additive additive='false'/>"},
        };
        for (const auto& [name, text] : elements) e[name] = text;
        std::string out = "<emitter " + rootAttributes + ">";
        for (const auto& [name, text] : e) out += text;
        return out + "</emitter>";
    }

    // A new emitter made from the text, written as a file.
    CEmmiterWidget* MakeEmitter(const std::string& text) {
        const std::string path = "xml/effects/e" + std::to_string(counter++) + ".xml";
        WriteFile(path, text);
        CEmmiterWidget* emitter = CEmmiterWidget::Create();
        made.push_back(emitter);
        emitter->LoadFromFile(path);
        return emitter;
    }

    // Live records, by walking the pool.
    static int Alive(const CEmmiterWidget* emitter) {
        int n = 0;
        for (size_t i = 0; i < emitter->GetRecordCount(); ++i) n += emitter->GetParticle(i).IsAlive() ? 1 : 0;
        return n;
    }
    // The centre of a particle's quad.
    static QVX::Vector Centre(const CParticle& p) {
        const auto& v = p.GetMesh().vertices;
        return QVX::Vector((v[0].x + v[3].x) / 2, (v[0].y + v[3].y) / 2, 0);
    }
};

}  // namespace emitter_test
