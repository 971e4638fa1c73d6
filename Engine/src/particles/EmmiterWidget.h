#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/FloatColor.h"
#include "core/Transform.h"
#include "core/Vector.h"
#include "ui/BaseWidget.h"

namespace QVX {
class CResourceManager;
class CTextureResource;
}  // namespace QVX

namespace QVX::stratum::particles {

class CParticle;

// A particle emitter: a fixed pool of particles started at a rate or in bursts inside an
// emission zone, each drawn as one quad of the shared texture. Its look comes from an emitter file.
class CEmmiterWidget : public ui::CBaseWidget {
public:
    enum EZoneKind : int32_t {
        Zone_Point = 0,
        Zone_Circle = 1,
        Zone_Oval = 2,
        Zone_Rectangle = 3,
        Zone_RectangleBorder = 4,
        Zone_PointList = 5,
        Zone_Mask = 6,
    };
    // Column-major: [x][y], 1 where a particle may start.
    using Mask = std::vector<std::vector<uint8_t>>;

    // Files asking for more are cut to these, with a message: a hostile file must not take
    // the memory or the load time.
    static constexpr int32_t kMaxCount = 4096;
    static constexpr float kMaxPreRun = 5.0f;
    static constexpr float kPreRunStep = 0.033f;

    static CEmmiterWidget* Create();

protected:
    // Frees the pool and gives its texture back.
    ~CEmmiterWidget() override;

public:
    void Init() override;
    // "path", "play_from_start", "play_time".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // Counts the play time down, moves the live particles, emits by the rate. Children are not updated.
    ui::ReturnCodes Update(float seconds) override;
    // Every live particle's quad, in pool order, in the emitter's blend mode.
    ui::ReturnCodes Draw(CRenderState& state) override;

    // The pool size; a size above the records built never walks past them.
    virtual int32_t GetCount() const { return m_count; }
    virtual void SetCount(int32_t count) { m_count = count; }

    // Reads the emitter file as a layout node with only "path" would (the file decides the start).
    void LoadFromFile(const std::string& path);
    // Emits by the rate for the seconds (0: until Stop).
    void Play(float seconds);
    // No more rate emission; live particles run out their lives.
    void Stop();
    // Starts up to n particles at once, stopped or not.
    void Shoot(int32_t n);
    void ClearParticles();
    // Packed 0xAARRGGBB colours at birth, half life and death.
    void SetColors(Color start, Color mid, Color end);
    // A count of -1 emits by the rate over dt; any other count starts that many now.
    void Emit(float seconds, int32_t count);

    // The zone's centre in the emitter's own coordinates (the particle actions move it).
    const Vector& GetEmissionOffset() const { return m_offset; }
    void SetEmissionOffset(const Vector& offset) { m_offset = offset; }

    int32_t GetZoneKind() const { return m_zoneKind; }
    void SetZoneKind(int32_t kind) { m_zoneKind = kind; }
    // A circle zone whose particles start between the two radii.
    void SetCircleZone(float minRadius, float maxRadius) {
        m_zoneKind = Zone_Circle;
        m_zoneValues[0] = minRadius;
        m_zoneValues[1] = maxRadius;
    }
    // Kind 5: start points relative to the offset, used in turn; the end of the list stops the emitter.
    void SetPointList(std::vector<Vector> points);
    // Kind 6: the allowed start pixels and the image size they cover.
    void SetMask(Mask mask, float width, float height);

    bool IsStopped() const { return m_stopped; }
    float GetPlayTime() const { return m_playTime; }
    float GetAccumulator() const { return m_accumulator; }
    int32_t GetLiveCount() const { return m_liveCount; }
    float GetEmissionRate() const { return m_emissionRate; }
    const FloatColor& GetStartColor() const { return m_startColor; }
    const FloatColor& GetMidColor() const { return m_midColor; }
    const FloatColor& GetEndColor() const { return m_endColor; }
    // The world transform taken at the last update; the particles' parent.
    const STransform& GetStoredWorldTransform() const { return m_world; }
    // The records built from the file (may be more than GetCount after SetCount).
    size_t GetRecordCount() const { return m_pool.size(); }
    const CParticle& GetParticle(size_t index) const { return *m_pool[index]; }
    CTextureResource* GetTextureResource() const { return m_texture; }

private:
    // Reads the file's settings, building the pool; false when the file gives nothing.
    bool ReadFile(const std::string& path, bool& plays, float& preRun);
    void BuildPool(int32_t count, const std::string& texture);
    void FreePool();
    void StoreWorldTransform();
    // The zone's start point for direction angle a; false when no particle may start (the list ran out).
    bool StartPosition(float angle, Vector& out);
    bool MaskPosition(Vector& out);

    STransform m_world;
    std::vector<std::unique_ptr<CParticle>> m_pool;
    int32_t m_count = 0;
    bool m_stopped = true;
    float m_playTime = 0.0f;
    float m_accumulator = 0.0f;
    int32_t m_liveCount = 0;
    float m_speedMin = 0.0f, m_speedMax = 0.0f;
    float m_accelerationMin = 0.0f, m_accelerationMax = 0.0f;
    float m_angularVelocityMin = 0.0f, m_angularVelocityMax = 0.0f;
    float m_lifeMin = 0.0f, m_lifeMax = 0.0f;
    FloatColor m_startColor, m_midColor, m_endColor;
    float m_emissionRate = 0.0f;
    Vector m_sizeMin, m_sizeMax;
    float m_angleMin = 0.0f, m_angleMax = 0.0f;
    int32_t m_zoneKind = Zone_Point;
    float m_zoneValues[4] = {};
    float m_zoneHalfSizes[4] = {};
    Vector m_offset;
    std::vector<Vector> m_points;
    uint32_t m_pointIndex = 0;
    Mask m_mask;
    float m_maskWidth = 0.0f, m_maskHeight = 0.0f;
    // The allowed pixels within the drawable columns and rows, so a search always ends.
    std::vector<uint32_t> m_maskAllowed;
    CTextureResource* m_texture = nullptr;
    // The cache the texture reference belongs to.
    CResourceManager* m_textureCache = nullptr;
};

}  // namespace QVX::stratum::particles
