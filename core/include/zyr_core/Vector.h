/*
 * Gives plain vectors of three or four floats, zeroed by default and reachable by name or by
 * index.
 */
#pragma once

#include <cstddef>

namespace ZYR {

struct float3 {
    float x, y, z;
    float3() : x(0), y(0), z(0) {}
    float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    float& operator[](std::size_t i) { return (&x)[i]; }
    float const& operator[](std::size_t i) const { return (&x)[i]; }
};

struct float4 {
    float x, y, z, w;
    float4() : x(0), y(0), z(0), w(0) {}
    float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    float& operator[](std::size_t i) { return (&x)[i]; }
    float const& operator[](std::size_t i) const { return (&x)[i]; }
};

// Indexing steps from x to the later members, so padding between them would make v[1] read
// something other than y.
static_assert(sizeof(float3) == 3 * sizeof(float), "float3 must be three consecutive floats");
static_assert(sizeof(float4) == 4 * sizeof(float), "float4 must be four consecutive floats");

} // namespace ZYR
