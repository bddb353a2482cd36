// Geometry the show generates per draw, sent through client-memory vertex
// arrays instead of glBegin/glEnd. The GL driver streams immediate-mode
// vertices through one buffer that lives as long as the process, and where
// that buffer fills it cuts a draw in two, which moves pixels by a level:
// so a frame drawn in immediate mode depends on everything the process drew
// before it. One glDrawArrays call per begin/end pair is cut the same way in
// every process, so a frame depends on its DemoTime alone.
//
// The calls follow immediate mode's: begin, then per vertex its attributes
// and the vertex, then end, which draws. Like immediate mode, each vertex
// takes the latest value given of every attribute the pair gives, and end
// leaves those latest values as GL's current ones (after an array draw
// they would be undefined), so later draws that rely on them see what
// immediate mode left. An attribute goes with the vertices only when given
// before the first vertex (one first given later is only left current). Attributes the pair does not give (the colour, always)
// are GL's current ones. Every client array is off before and after, with
// client texture unit 0 active. One pair at a time, as glBegin allows.
// Compiled into a display list, a pair records the vertices immediate mode
// records; the list then leaves the values given last current, where
// Mesa's list of immediate-mode calls leaves the last vertex's (the same
// unless a value follows the last vertex). Depends on GL through libepoxy.
#pragma once
#include <epoxy/gl.h>

namespace vertexArrays {

// The texture units whose coordinates the arrays carry, from GL_TEXTURE0.
constexpr int kTextureUnits = 3;

void begin(GLenum mode);
// Coordinates on GL_TEXTURE0 (glTexCoord2f / glTexCoord3f).
void texCoord(float s, float t, float r = 0);
// Coordinates on GL_TEXTURE0 + i for i below kTextureUnits.
void multiTexCoord(GLenum unit, float s, float t, float r = 0);
void normal(float x, float y, float z);
// A vertex with the current attributes (z = 0 as glVertex2f).
void vertex(float x, float y, float z = 0);
// Draws the vertices given since begin as one glDrawArrays call.
void end();

}  // namespace vertexArrays
