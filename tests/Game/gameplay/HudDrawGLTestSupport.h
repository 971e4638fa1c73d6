#pragma once
// A HUD panel drawn by the real renderer: the sample game's strings and fonts over the drawing
// fixture of a field test.
#include "FieldTestSupport.h"
#include "GLDrawFixture.h"
#include "core/FontManager.h"
#include "core/Localization.h"

class HudDrawGL : public GLDrawFixture<field_test::FieldTest> {
protected:
    HudDrawGL(int w, int h, const char* frameFile) : GLDrawFixture(w, h, frameFile) {}
    void SetUp() override {
        GLDrawFixture::SetUp();
        if (IsSkipped()) return;
        BeforeTexts();
        strings.Init(&gl.cache, &gl.fs, &m_app.GetConfigStore());
        strings.Load("xml/strings.xml");
        fonts.Init(&gl.cache);
        fonts.LoadFonts("xml/fonts.xml");
        services.strings = &strings;
        services.fonts = &fonts;
    }
    void TearDown() override {
        GLDrawFixture::TearDown();
        gl.cache.ReleaseUnused();
    }
    // What a panel needs set up before the strings and fonts are read.
    virtual void BeforeTexts() {}

    QVX::CLocalization strings;
    QVX::CFontManager fonts;
};
