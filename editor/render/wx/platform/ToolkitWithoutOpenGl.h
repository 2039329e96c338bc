#pragma once

namespace kem::render
{
// While it lives, GTK started in that time leaves OpenGL out. Everything the
// program shows is drawn with Cairo, yet GTK 3 would load the GL driver at
// start (with Mesa, LLVM as well) only to choose its visuals: about half a
// start's page faults and processor time. A GDK_GL the user set stands; the
// one set here goes again with the guard, so that programs started later
// (the browser, the desktop's helpers) choose for themselves.
class ToolkitWithoutOpenGl
{
public:
    ToolkitWithoutOpenGl();
    ~ToolkitWithoutOpenGl();
    ToolkitWithoutOpenGl(const ToolkitWithoutOpenGl&) = delete;
    ToolkitWithoutOpenGl& operator=(const ToolkitWithoutOpenGl&) = delete;

private:
    bool SetHere = false;
};
} // namespace kem::render
