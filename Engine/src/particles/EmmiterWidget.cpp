/*
 * Runs a particle emitter from its settings file to the screen. Loading takes the file from the
 * resource cache, builds a pool of particle records that share one texture, and fills the ranges
 * from which the start values are drawn. Update then counts the play time down, stores the world
 * transform, moves the living particles and lets Emit restart dead records; Draw sends the living
 * ones to the renderer. Rate emission and bursts share one accumulator that holds the particles
 * still owed, and the live count must follow each start and death, because Update and Draw skip
 * the pool when it is zero.
 */
#include "particles/EmmiterWidget.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "core/Render.h"
#include "core/ResourceManager.h"
#include "core/TextureResource.h"
#include "core/XMLResource.h"
#include "particles/Particle.h"

namespace QVX::stratum::particles {

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
// Draws the mask search makes by the classic rule before it picks among the allowed pixels.
constexpr int kMaskTries = 64;

// The factor is 1/32767, so a 15-bit draw of 0 gives min and 32767 gives max: both ends can occur.
// Swapped limits work too, since the span is then simply negative.
float Random(float min, float max) { return min + (max - min) * float(Rand15()) * 3.0518509e-05f; }

// Reads the numbers of one emitter file, saying once per value what it cannot read.
class CNumberReader {
public:
    // The path is kept just to name the file in messages.
    explicit CNumberReader(const std::string& path) : m_path(path) {}

    // Decimal, or hexadecimal after "0x"; 0 when absent or unreadable.
    int32_t Int(const pugi::xml_node& node, const char* name) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return 0;
        const char* text = a.value();
        const char* digits = text;
        while (*digits == ' ' || *digits == '\t') ++digits;
        // The sign is taken off by hand so that it can stand before the hexadecimal prefix:
        // "-0x10" is read as 16 in base 16 and then negated to -16.
        const bool negative = *digits == '-';
        if (*digits == '-' || *digits == '+') ++digits;
        int base = 10;
        if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits += 2;
        }
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // make a good number look unreadable.
        errno = 0;
        const long long value = std::strtoll(digits, &end, base);
        // The limit is tested on the magnitude, before the sign is applied, so the accepted range
        // is -2147483647 to 2147483647. A bare "0x" has no digits left and is reported, as is
        // "12px" because of its tail.
        if (end == digits || !Trailing(end) || errno == ERANGE || value > INT32_MAX) {
            Unreadable(node, name, text);
            return 0;
        }
        return static_cast<int32_t>(negative ? -value : value);
    }

    // 0 when absent; also for text that is not a finite number, which is reported.
    float Float(const pugi::xml_node& node, const char* name) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return 0.0f;
        const char* text = a.value();
        char* end = nullptr;
        const float value = std::strtof(text, &end);
        // strtof accepts "inf" and "nan" and returns infinity on overflow; the finite test keeps
        // all of these out of the later arithmetic, where they would spread into positions and
        // counters.
        if (end == text || !Trailing(end) || !std::isfinite(value)) {
            Unreadable(node, name, text);
            return 0.0f;
        }
        return value;
    }

    const std::string& Path() const { return m_path; }

private:
    // White space after a number is allowed, anything else makes the whole value unreadable.
    static bool Trailing(const char* end) {
        while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
        return *end == '\0';
    }
    void Unreadable(const pugi::xml_node& node, const char* name, const char* text) const {
        GetLog().WriteError("Emitter " + m_path + ": \"" + name + "\" of <" + node.name() + "> is not a number ('" +
                            std::string(text).substr(0, 40) + "') - 0 is used");
    }

    std::string m_path;
};

// An absent colour node reads as 0 in all four channels, alpha included. The remainder keeps the
// sign: 300 becomes 44, 256 becomes 0 and -300 becomes -44.
void ReadColor(const CNumberReader& read, const pugi::xml_node& node, FloatColor& color) {
    // Each channel is taken modulo 256 as written; what is still outside 0..255 is clamped when drawn.
    color.r = float(read.Int(node, "r") % 256);
    color.g = float(read.Int(node, "g") % 256);
    color.b = float(read.Int(node, "b") % 256);
    color.a = float(read.Int(node, "a") % 256);
}

// The constructor takes alpha first. Channels stay on the 0..255 scale, the same one the file
// colours use.
FloatColor Unpack(Color c) { return FloatColor(float(c.GetA()), float(c.GetR()), float(c.GetG()), float(c.GetB())); }

}  // namespace

CEmmiterWidget* CEmmiterWidget::Create() { return CreateWidget<CEmmiterWidget>(); }

// Defined here, where CParticle is a complete type; the header only declares it, and the pool's
// unique pointers need the full type to delete their records.
CEmmiterWidget::~CEmmiterWidget() { FreePool(); }

// Gives back an earlier pool before the settings are reset. The emitter starts out stopped, with a
// point zone, until a file or a call to Play sets it going.
void CEmmiterWidget::Init() {
    CBaseWidget::Init();
    FreePool();
    m_zoneKind = Zone_Point;
    m_stopped = true;
    m_mask.clear();
    m_maskAllowed.clear();
    m_maskWidth = m_maskHeight = 0.0f;
    m_speedMin = m_speedMax = 0.0f;
    m_accelerationMin = m_accelerationMax = 0.0f;
    m_angularVelocityMin = m_angularVelocityMax = 0.0f;
    m_angleMin = m_angleMax = 0.0f;
    m_lifeMin = m_lifeMax = 0.0f;
    m_playTime = 0.0f;
    m_liveCount = 0;
    SetUpdatable(true);
}

// ---------------------------------------------------------------------------
// Emitter file

void CEmmiterWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    // Without a path nothing is read and the emitter keeps its present state.
    const pugi::xml_attribute pathAttribute = node.attribute("path");
    if (!pathAttribute) return;
    const std::string path = pathAttribute.value();
    bool filePlays = false;
    float preRun = 0.0f;
    if (!ReadFile(path, filePlays, preRun)) return;

    // The layout node outranks the emitter file: its attribute decides when present, even if it
    // says false, and the file's own setting counts otherwise.
    const pugi::xml_attribute playAttribute = node.attribute("play_from_start");
    const bool play = playAttribute ? playAttribute.as_bool() : filePlays;
    if (!play) return;
    // Play must come before the pre-run, since a stopped emitter would emit nothing in those
    // steps. The pre-run also uses up play time.
    Play(CNumberReader(path).Float(node, "play_time"));
    // Rounded up to whole steps: a pre-run of 1 s gives 1 / 0.033 = 30.3, so 31 steps, and the 5 s
    // limit gives 152. The qualified call in the loop runs this class's Update even if a derived
    // class overrides it.
    const int steps = int(std::ceil(preRun / kPreRunStep));
    for (int i = 0; i < steps; ++i) CEmmiterWidget::Update(kPreRunStep);
}

// Goes through the layout path with a node made in memory, so both ways of loading behave alike.
// With no play time on the node, an emitter that the file starts plays until Stop.
void CEmmiterWidget::LoadFromFile(const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("test");
    node.append_attribute("path").set_value(path.c_str());
    ParseXMLAttributes(node);
    // Drops the part of a particle that the pre-run may have left owing.
    m_accumulator = 0.0f;
}

// Each path that obtained the resource must release it once. A false return comes before
// BuildPool, so the former pool and settings are still in place then.
bool CEmmiterWidget::ReadFile(const std::string& path, bool& plays, float& preRun) {
    CResourceManager* cache = SEngineServices::Get().cache;
    if (!cache) {
        SEngineServices::ReportMissing("resource cache", "emitter '" + path + "' not loaded");
        return false;
    }
    IResource* resource = cache->GetResource(path);
    if (!resource) return false;  // the cache has said why
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    pugi::xml_node root;
    if (!xml) {
        GetLog().WriteError("Not an emitter file - " + path);
    } else if (const pugi::xml_parse_result& parsed = xml->GetParseResult(); !parsed) {
        if (parsed.status == pugi::status_file_not_found)
            GetLog().WriteError("Emitter " + path + " is missing - the emitter stays empty");
        else
            GetLog().WriteError("Emitter " + path + " cannot be read: " + xml->DescribeParseError());
    } else {
        // Takes the first element at the top level, passing over declarations and comments.
        for (pugi::xml_node n = xml->GetDocument().first_child(); n && !root; n = n.next_sibling())
            if (n.type() == pugi::node_element) root = n;
        if (!root) GetLog().WriteError("Emitter " + path + " holds no element - the emitter stays empty");
    }
    if (!root) {
        cache->ReleaseResource(resource);
        return false;
    }

    const CNumberReader read(path);
    // The count is brought into 0..kMaxCount before BuildPool, which converts it to an unsigned
    // size; a negative one would turn into a huge reservation.
    int32_t count = read.Int(root, "count");
    if (count < 0) {
        GetLog().WriteError("Emitter " + path + ": a negative \"count\" (" + std::to_string(count) +
                            ") is refused - no particles");
        count = 0;
    } else if (count > kMaxCount) {
        GetLog().WriteError("Emitter " + path + ": \"count\" " + std::to_string(count) + " is cut to " +
                            std::to_string(kMaxCount));
        count = kMaxCount;
    }
    // An absent texture attribute yields an empty string, which BuildPool takes as untextured.
    BuildPool(count, root.attribute("texture").value());

    // A missing section is logged and leaves its values as they were, whereas a missing number
    // inside a present section becomes 0.
    auto missing = [](const char* what) { GetLog().WriteError(std::string(what) + " param is not exist"); };
    if (const pugi::xml_node n = root.child("velocity")) {
        // The names differ here: the "velocity" section fills the acceleration range, while the
        // start speed comes from the "speed" section further down.
        m_accelerationMin = read.Float(n, "velocity");
        m_accelerationMax = read.Float(n, "max_velocity");
    } else {
        missing("velocity");
    }
    if (const pugi::xml_node n = root.child("angle")) {
        // Angles are written in degrees and kept in radians, as the sine and cosine in
        // StartPosition need them: 90 becomes about 1.571.
        m_angleMin = read.Float(n, "angle") * kDegreesToRadians;
        m_angleMax = read.Float(n, "max_angle") * kDegreesToRadians;
    } else {
        missing("angle");
    }
    if (const pugi::xml_node n = root.child("size")) {
        m_sizeMin = Vector(read.Float(n, "sizex"), read.Float(n, "sizey"), read.Float(n, "sizez"));
        m_sizeMax = Vector(read.Float(n, "maxsizex"), read.Float(n, "maxsizey"), read.Float(n, "maxsizez"));
    } else {
        missing("size");
    }
    if (const pugi::xml_node n = root.child("color")) {
        ReadColor(read, n.child("start"), m_startColor);
        ReadColor(read, n.child("mid"), m_midColor);
        ReadColor(read, n.child("end"), m_endColor);
    } else {
        missing("color");
    }
    if (const pugi::xml_node n = root.child("life_time")) {
        m_lifeMin = read.Float(n, "time");
        m_lifeMax = read.Float(n, "max_time");
    } else {
        missing("life_time");
    }
    if (const pugi::xml_node n = root.child("angular_velocity")) {
        m_angularVelocityMin = read.Float(n, "velocity");
        m_angularVelocityMax = read.Float(n, "max_velocity");
    } else {
        missing("angular_velocity");
    }
    if (const pugi::xml_node n = root.child("speed")) {
        m_speedMin = read.Float(n, "speed");
        m_speedMax = read.Float(n, "max_speed");
    } else {
        missing("speed");
    }
    if (const pugi::xml_node n = root.child("emission_rate")) {
        // The rate is cut to a whole number of particles per second: 12.9 becomes 12, and 0.5
        // becomes 0, which emits nothing by rate.
        m_emissionRate = std::trunc(read.Float(n, "rate"));
    } else {
        missing("emission_rate");
    }
    if (const pugi::xml_node n = root.child("additive")) {
        // Only switches additive blending on; a false value leaves the blend mode as it is.
        if (n.attribute("additive").as_bool()) SetAdditiveBlending();
    } else {
        missing("additive");
    }
    // This section is optional and its absence is not logged. An unknown type leaves the present
    // zone in place.
    if (const pugi::xml_node n = root.child("zone")) {
        const std::string type = n.attribute("type").value();
        const float p1 = read.Float(n, "p1"), p2 = read.Float(n, "p2"), p3 = read.Float(n, "p3"),
                    p4 = read.Float(n, "p4");
        if (type == "rectangle") {
            m_zoneKind = Zone_Rectangle;
            // Files give full widths and heights, the zone works with halves around the offset: a
            // p1 of 100 spans -50 to 50.
            m_zoneHalfSizes[0] = p1 * 0.5f;
            m_zoneHalfSizes[1] = p2 * 0.5f;
        } else if (type == "circle") {
            m_zoneKind = Zone_Circle;
            // Smallest and largest radius.
            m_zoneValues[0] = p1;
            m_zoneValues[1] = p2;
        } else if (type == "oval") {
            m_zoneKind = Zone_Oval;
            // p1 and p2 bound the horizontal radius, p3 and p4 the vertical one.
            m_zoneValues[0] = p1;
            m_zoneValues[1] = p2;
            m_zoneValues[2] = p3;
            m_zoneValues[3] = p4;
        } else if (type == "rectangle_border") {
            m_zoneKind = Zone_RectangleBorder;
            // The first pair is the inner rectangle, left free of particles, and the second pair
            // the outer one.
            m_zoneHalfSizes[0] = p1 * 0.5f;
            m_zoneHalfSizes[1] = p2 * 0.5f;
            m_zoneHalfSizes[2] = p3 * 0.5f;
            m_zoneHalfSizes[3] = p4 * 0.5f;
        }
    }
    plays = false;
    if (const pugi::xml_node n = root.child("play_from_start")) plays = n.attribute("play").as_bool();
    preRun = 0.0f;
    if (const pugi::xml_node n = root.child("pre_run")) {
        preRun = read.Float(n, "rate");
        if (preRun > kMaxPreRun) {
            GetLog().WriteError("Emitter " + path + ": \"pre_run\" of " + std::to_string(preRun) + " s is cut to " +
                                std::to_string(kMaxPreRun) + " s");
            preRun = kMaxPreRun;
        } else if (preRun < 0.0f) {
            // Backwards there is nothing to run; a huge negative time would overflow the step count.
            GetLog().WriteError("Emitter " + path + ": \"pre_run\" of " + std::to_string(preRun) + " s is taken as 0");
            preRun = 0.0f;
        }
    }
    // A file the program reads once: the cache keeps it only while someone holds it.
    cache->ReleaseResource(resource);
    return true;
}

void CEmmiterWidget::BuildPool(int32_t count, const std::string& texture) {
    // A second file replaces the first pool: its records and its texture are given back.
    FreePool();
    CResourceManager* cache = SEngineServices::Get().cache;
    if (cache && !texture.empty()) {
        IResource* resource = cache->GetResource(texture);
        // The cast tells an image from any other resource. On failure the reference is still held
        // through the plain pointer and is given back below.
        m_texture = dynamic_cast<CTextureResource*>(resource);
        if (m_texture) {
            // Remembered with the texture so that FreePool returns the reference to the cache it
            // came from, whatever the services hold by then.
            m_textureCache = cache;
        } else if (resource) {
            GetLog().WriteError("Particle texture " + texture + " is not an image - particles are drawn untextured");
            cache->ReleaseResource(resource);
        }
    }
    CTexture* shared = m_texture ? m_texture->texture : nullptr;
    m_pool.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        m_pool.push_back(std::make_unique<CParticle>());
        // Each record gets the emitter and the shared texture pointer, so the pool must not
        // outlive either.
        m_pool.back()->Attach(this, shared);
    }
    // Replaces any size set earlier through SetCount.
    m_count = count;
}

// The records go first because they were given the texture pointer. Clearing both pointers
// afterwards means that a second call, such as the destructor's after Init, releases nothing
// twice.
void CEmmiterWidget::FreePool() {
    m_pool.clear();
    m_count = 0;
    m_liveCount = 0;
    if (m_texture && m_textureCache) m_textureCache->ReleaseResource(m_texture);
    m_texture = nullptr;
    m_textureCache = nullptr;
}

// ---------------------------------------------------------------------------
// Playing

void CEmmiterWidget::Play(float seconds) {
    // A time of 0 or less is not counted down by Update, so the emitter then runs until Stop. A
    // point list is not rewound here; SetPointList does that.
    m_playTime = seconds;
    m_stopped = false;
    m_accumulator = 0.0f;
}

void CEmmiterWidget::Stop() {
    m_stopped = true;
    m_accumulator = 0.0f;
}

void CEmmiterWidget::Shoot(int32_t n) {
    // A burst placed right after the emitter moved must not start under the old place.
    StoreWorldTransform();
    // Clamped because -1 would mean rate emission to Emit. The burst overwrites the accumulator,
    // so a fraction gathered by the rate is lost.
    Emit(0.0f, std::max(n, 0));
}

// Emission is not stopped: a playing emitter refills the pool from its next update on.
void CEmmiterWidget::ClearParticles() {
    for (auto& p : m_pool) p->Kill();
    m_liveCount = 0;
}

void CEmmiterWidget::SetColors(Color start, Color mid, Color end) {
    m_startColor = Unpack(start);
    m_midColor = Unpack(mid);
    m_endColor = Unpack(end);
}

// Does not select the zone; SetZoneKind has to do that as well.
void CEmmiterWidget::SetPointList(std::vector<Vector> points) {
    m_points = std::move(points);
    m_pointIndex = 0;
}

void CEmmiterWidget::SetMask(Mask mask, float width, float height) {
    // The mask is kept beside the list of allowed pixels because MaskPosition tests its random
    // draws against it. As with the point list, the zone kind must be set separately.
    m_mask = std::move(mask);
    m_maskWidth = width;
    m_maskHeight = height;
    m_maskAllowed.clear();
    // Below one pixel there is nothing to draw from; the offset is used then.
    if (!(width >= 1.0f) || !(height >= 1.0f)) return;
    // Columns and rows the draw can reach: rand() modulo the size never passes 32767.
    const size_t columns = size_t(std::min(std::trunc(width - 1.0f) + 1.0f, 32768.0f));
    // A height of 64.9 gives trunc(63.9) + 1 = 64 rows. The cap also keeps both indices within 16
    // bits for the packing below: column 3, row 5 becomes 3 * 65536 + 5 = 196613.
    const size_t rows = size_t(std::min(std::trunc(height - 1.0f) + 1.0f, 32768.0f));
    // The mask may be smaller than the stated size and its columns may differ in length, so both
    // loops are bounded by what it really holds.
    for (size_t i = 0; i < std::min(columns, m_mask.size()); ++i)
        for (size_t j = 0; j < std::min(rows, m_mask[i].size()); ++j)
            if (m_mask[i][j] == 1) m_maskAllowed.push_back(uint32_t(i << 16 | j));
}

ui::ReturnCodes CEmmiterWidget::Update(float seconds) {
    if (m_playTime > 0.0f) {
        m_playTime -= seconds;
        if (m_playTime <= 0.0f) {
            m_playTime = 0.0f;
            // Set before Emit runs, so the step in which the time ends emits nothing more by rate.
            m_stopped = true;
            m_accumulator = 0.0f;
        }
    }
    // Stored at every step, before Emit: the first particles of a burst start under the current place.
    StoreWorldTransform();
    // A true result from the particle's Update takes it off the live count. The whole pool is
    // walked, so particles beyond a size lowered by SetCount still finish their lives.
    if (m_liveCount > 0) {
        for (auto& p : m_pool)
            if (p->IsAlive() && p->Update(seconds)) --m_liveCount;
    }
    // Comes after the particles were moved, so one started in this step is not aged until the
    // next.
    Emit(seconds, -1);
    return ui::ReturnCodes_NotHandled;
}

void CEmmiterWidget::StoreWorldTransform() {
    m_world = m_transform.GetWorldTransform();
    // The copy already holds the world values; without a parent it stands alone and does not
    // follow later changes above the emitter.
    m_world.parent = nullptr;
}

// Turns owed particles into started ones, reusing dead records in pool order. What finds no free
// record stays in the accumulator: a burst of 10 with 4 free records leaves 6, which a playing
// emitter goes on starting in later updates.
void CEmmiterWidget::Emit(float seconds, int32_t count) {
    if (m_stopped && count == -1) return;
    if (count == -1)
        m_accumulator += m_emissionRate * seconds;
    else
        m_accumulator = float(count);
    // Nothing starts below one whole particle, and the negated test also stops a NaN. At 30 per
    // second and steps of 0.033 s the first step gives 0.99 and starts none; the second reaches
    // 1.98.
    if (!(m_accumulator >= 1.0f)) return;

    // SetCount may name more records than were built; only those built are walked.
    const size_t records = std::min(m_pool.size(), size_t(std::max(m_count, 0)));
    for (size_t i = 0; i < records; ++i) {
        CParticle& particle = *m_pool[i];
        if (!particle.IsAlive()) {
            SParticleStart start;
            // Drawn before the position because circle and oval zones place the particle by this
            // same angle, which is then handed to the particle too.
            start.angle = Random(m_angleMin, m_angleMax);
            // The point list ran out: the emitter has stopped and nothing starts.
            if (!StartPosition(start.angle, start.position)) return;
            start.sizes = Vector(Random(m_sizeMin.x, m_sizeMax.x), Random(m_sizeMin.y, m_sizeMax.y),
                                 Random(m_sizeMin.z, m_sizeMax.z));
            start.angularVelocity = Random(m_angularVelocityMin, m_angularVelocityMax);
            start.acceleration = Random(m_accelerationMin, m_accelerationMax);
            start.speed = Random(m_speedMin, m_speedMax);
            start.life = Random(m_lifeMin, m_lifeMax);
            particle.Start(start);
            // A particle whose life is already over at birth is not counted as living.
            if (particle.IsAlive()) ++m_liveCount;
            // Paid for even when the particle was dead at birth.
            m_accumulator -= 1.0f;
        }
        // Tests against zero, so a remaining fraction still starts one more particle if a record
        // is free: 1.98 goes to 0.98, then to -0.02, which is reset to 0. That makes two starts.
        if (m_accumulator <= 0.0f) {
            m_accumulator = 0.0f;
            break;
        }
    }
}

bool CEmmiterWidget::StartPosition(float angle, Vector& out) {
    const Vector& o = m_offset;
    switch (m_zoneKind) {
        case Zone_Circle: {
            const float r = Random(m_zoneValues[0], m_zoneValues[1]);
            // The sine is subtracted, so angles turn towards smaller y: a quarter turn at radius
            // 10 from offset (0, 0) lands at about (0, -10). The radius is drawn evenly, which
            // makes starts denser towards the inner edge.
            out = Vector(o.x + std::cos(angle) * r, o.y - std::sin(angle) * r, 0.0f);
            return true;
        }
        case Zone_Oval: {
            // The two radii are drawn independently, so a start point may mix a small horizontal
            // radius with a large vertical one.
            const float rx = Random(m_zoneValues[0], m_zoneValues[1]);
            const float ry = Random(m_zoneValues[2], m_zoneValues[3]);
            out = Vector(o.x + std::cos(angle) * rx, o.y - std::sin(angle) * ry, 0.0f);
            return true;
        }
        case Zone_Rectangle: {
            const float hw = m_zoneHalfSizes[0], hh = m_zoneHalfSizes[1];
            const float x = o.x + Random(-hw, hw);
            const float y = o.y + Random(-hh, hh);
            // Cut towards zero to whole coordinates: -3.7 becomes -3.
            out = Vector(std::trunc(x), std::trunc(y), 0.0f);
            return true;
        }
        case Zone_RectangleBorder: {
            const float ihw = m_zoneHalfSizes[0], ihh = m_zoneHalfSizes[1];
            const float ohw = m_zoneHalfSizes[2], ohh = m_zoneHalfSizes[3];
            float x = 0.0f, y = 0.0f;
            // Picks one of four strips around the inner rectangle, equally often whatever their
            // areas. Two span the full outer width and two the full outer height, so the corners
            // belong to two strips each. With halves of 20 by 10 inside 50 by 30, the first strip
            // covers x from -50 to 50 and y from -30 to -10.
            switch (Rand15() % 4) {
                case 0:
                    x = o.x + Random(-ohw, ohw);
                    y = o.y + Random(-ohh, -ihh);
                    break;
                case 1:
                    x = o.x + Random(-ohw, ohw);
                    y = o.y + Random(ihh, ohh);
                    break;
                case 2:
                    x = o.x + Random(-ohw, -ihw);
                    y = o.y + Random(-ohh, ohh);
                    break;
                default:
                    x = o.x + Random(ihw, ohw);
                    y = o.y + Random(-ohh, ohh);
                    break;
            }
            out = Vector(std::trunc(x), std::trunc(y), 0.0f);
            return true;
        }
        case Zone_PointList:
            if (m_pointIndex >= m_points.size()) {
                // Stop also empties the accumulator, so the rest of a burst is dropped together
                // with the rate emission.
                Stop();
                return false;
            }
            out = m_points[m_pointIndex++] + o;
            return true;
        case Zone_Mask:
            // With no allowed pixel the particle starts at the offset, as in a point zone.
            if (!MaskPosition(out)) out = o;
            return true;
        // Covers the point zone and any number SetZoneKind was given that has no case here.
        default:
            out = o;
            return true;
    }
}

bool CEmmiterWidget::MaskPosition(Vector& out) {
    // Also covers a mask below one pixel: nothing is allowed there.
    if (m_maskAllowed.empty()) return false;
    // Same formula as in SetMask, and the two must stay equal, or the draws and the allowed list
    // would cover different pixels. The list is not empty here, so both sizes are at least 1 and
    // the modulo cannot divide by zero.
    const int columns = int(std::min(std::trunc(m_maskWidth - 1.0f) + 1.0f, 32768.0f));
    const int rows = int(std::min(std::trunc(m_maskHeight - 1.0f) + 1.0f, 32768.0f));
    for (int attempt = 0; attempt < kMaskTries; ++attempt) {
        const size_t i = size_t(Rand15() % columns);
        const size_t j = size_t(Rand15() % rows);
        // The bounds come first because the stated size may exceed the mask. With one pixel in a
        // hundred allowed, all 64 tries fail about half the time (0.99 to the 64th is 0.53), and
        // the list below decides.
        if (i < m_mask.size() && j < m_mask[i].size() && m_mask[i][j] == 1) {
            out = Vector(m_offset.x + float(i), m_offset.y + float(j), m_offset.z);
            return true;
        }
    }
    // A sparse mask: one of its allowed pixels, so the search always ends.
    const uint32_t pick = uint32_t(Rand15()) << 15 | uint32_t(Rand15());
    // Two 15-bit draws make a 30-bit number, since the list can hold far more than 32768 entries.
    // The packed value is split again below: 196613 gives column 3 and row 5.
    const uint32_t pixel = m_maskAllowed[pick % m_maskAllowed.size()];
    out = Vector(m_offset.x + float(pixel >> 16), m_offset.y + float(pixel & 0xFFFF), m_offset.z);
    return true;
}

// ---------------------------------------------------------------------------
// Drawing

ui::ReturnCodes CEmmiterWidget::Draw(CRenderState& state) {
    if (m_liveCount == 0) return ui::ReturnCodes_NotHandled;
    CRender* render = state.GetRender();
    if (!render) {
        SEngineServices::ReportMissing("renderer", "particles of '" + m_name + "' not drawn");
        return ui::ReturnCodes_NotHandled;
    }
    // Set once, ahead of the quads, as all particles of the emitter share it.
    render->SetBlendMode(m_blendMode);
    // Stays null for an untextured emitter, and the quads are submitted all the same.
    CTexture* texture = m_texture ? m_texture->texture : nullptr;
    for (const auto& p : m_pool)
        if (p->IsAlive()) render->AddMesh(texture, p->GetMesh());
    return ui::ReturnCodes_NotHandled;
}

}  // namespace QVX::stratum::particles
