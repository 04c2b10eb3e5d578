/*
 * Tracks the current backend in one global pointer: construction installs a backend, and
 * destruction restores its predecessor.
 */
#include "platform/render/RenderBackend.h"

namespace Platform {
namespace {
RenderBackend* g_current = nullptr;
} // namespace

RenderBackend::RenderBackend() : m_previous(g_current) { g_current = this; }

RenderBackend::~RenderBackend()
{
    if (g_current == this) g_current = m_previous;
}

RenderBackend* RenderBackend::Current() { return g_current; }

} // namespace Platform
