/*
 * Numbers materials from one atomic counter, so a copy never shares its source's id.
 */
#include "platform/render/material.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<uint64_t> nextMaterialId{1};
}

Material::Material(Color c, Shading s, std::string n)
    : color(c), shading(s), name(std::move(n)), id_(nextMaterialId++) {}

// Copying a copy appends the suffix again.
Material::Material(const Material& o)
    : color(o.color), secondaryColor(o.secondaryColor), shading(o.shading),
      name(o.name + " (Instance)"), id_(nextMaterialId++) {}

}  // namespace platform
