// Decodes a small road graph with objects and a list of searches from the bytes, runs each search
// both fast and by enumerating every simple path, and aborts on the first disagreement.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../Game/gameplay/PathEnumeration.h"
#include "gameplay/PathSearch.h"
#include "gameplay/RoadGraph.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

[[noreturn]] void Mismatch(const char* what) {
    std::fprintf(stderr, "fast search and enumeration disagree: %s\n", what);
    std::abort();
}

// A nibble names a point; 15 stands for -1, other values past the last point stay out of range.
int PointOf(int nibble) { return nibble == 15 ? -1 : nibble; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    CRoadGraph graph;
    const int points = 1 + in.Next() % 8;
    for (int i = 0; i < points; ++i) graph.AddPoint();
    // Few links: the enumeration is exponential in the cycles and repeats.
    const int links = in.Next() % 17;
    for (int i = 0; i < links; ++i) {
        const uint8_t a = in.Next();
        const uint8_t b = in.Next();
        const int from = a % points;
        const int to = b % points;
        const float distance = 0.25f * static_cast<float>(1 + (b >> 3));
        graph.AddLink(from, to, distance);
        if (a & 0x80) graph.AddLink(to, from, (a & 0x40) ? distance : distance + 1.0f);
    }
    const int objects = in.Next() % 9;
    for (int i = 0; i < objects; ++i) {
        const uint8_t b = in.Next();
        const int p = b & 0x0F;
        graph.AddObject(p < points ? p : -1, (b & 0x10) != 0);
    }

    CPathSearch fast(graph);
    CPathEnumeration slow(graph);
    std::vector<int> route;
    for (int q = 0; q < 32 && in.More(); ++q) {
        const uint8_t kind = in.Next();
        const bool ignore = (kind & 1) != 0;
        if ((kind & 4) && graph.GetObjectCount() > 0) {
            const int object = (kind >> 3) % graph.GetObjectCount();
            graph.SetObjectAvailable(object, !graph.IsObjectAvailable(object));
        }
        const uint8_t ends = in.Next();
        if (kind & 2) {
            const int objectPoint = PointOf(ends & 0x0F);
            std::vector<int> workers(static_cast<size_t>((ends >> 4) % 5));
            for (int& w : workers) w = PointOf(in.Next() & 0x0F);
            if (fast.FindNearestWorker(objectPoint, workers, ignore) != slow.FindNearestWorker(objectPoint, workers, ignore))
                Mismatch("chosen worker");
            continue;
        }
        const int start = PointOf(ends & 0x0F);
        const int goal = PointOf(ends >> 4);
        const bool found = fast.FindPath(start, goal, route, ignore);
        if (route != slow.FindPath(start, goal, ignore)) Mismatch("route");
        if (found == route.empty()) Mismatch("found flag");
        if (fast.GetLastBlocker() != slow.lastBlocker) Mismatch("blocker");
        if (fast.GetLastBlockedRoute() != slow.lastBlockedRoute) Mismatch("blocked route");
        if (fast.GetLastRouteLength() != slow.lastRouteLength) Mismatch("route length");
        if (!found && fast.GetBlockedRouteBound() != slow.blockedBound) Mismatch("blocked route bound");
    }
    return 0;
}
