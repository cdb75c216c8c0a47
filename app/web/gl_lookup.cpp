// The page's lookup of GL entry points by name, which SDL's renderer asks for when it sets up
// (SDL_GL_GetProcAddress goes to eglGetProcAddress). The runtime's own lookup knows every
// WebGL call and so brings a second copy of each one into the page's script, of which the
// page runs none: this one knows only the calls SDL asks for and answers null for every
// other name, as the runtime's does for a name it does not know. A GL call missing here makes
// SDL's renderer fail to set up: the lookup says which one.
#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

struct GlEntry {
  const char* name;
  __eglMustCastToProperFunctionPointerType function;
};

template <typename Function>
GlEntry entry(const char* name, Function* function) {
  return {name, reinterpret_cast<__eglMustCastToProperFunctionPointerType>(function)};
}

#define KB_GL_ENTRY(name) entry(#name, &(name))

// What SDL's GLES2 renderer and its video layer look up (glGetStringi only for GL 3 or later,
// which WebGL 1 is not, as before).
const GlEntry kEntries[] = {
    KB_GL_ENTRY(glActiveTexture),
    KB_GL_ENTRY(glAttachShader),
    KB_GL_ENTRY(glBindAttribLocation),
    KB_GL_ENTRY(glBindBuffer),
    KB_GL_ENTRY(glBindFramebuffer),
    KB_GL_ENTRY(glBindTexture),
    KB_GL_ENTRY(glBlendEquationSeparate),
    KB_GL_ENTRY(glBlendFuncSeparate),
    KB_GL_ENTRY(glBufferData),
    KB_GL_ENTRY(glBufferSubData),
    KB_GL_ENTRY(glCheckFramebufferStatus),
    KB_GL_ENTRY(glClear),
    KB_GL_ENTRY(glClearColor),
    KB_GL_ENTRY(glCompileShader),
    KB_GL_ENTRY(glCreateProgram),
    KB_GL_ENTRY(glCreateShader),
    KB_GL_ENTRY(glDeleteBuffers),
    KB_GL_ENTRY(glDeleteFramebuffers),
    KB_GL_ENTRY(glDeleteProgram),
    KB_GL_ENTRY(glDeleteShader),
    KB_GL_ENTRY(glDeleteTextures),
    KB_GL_ENTRY(glDisable),
    KB_GL_ENTRY(glDisableVertexAttribArray),
    KB_GL_ENTRY(glDrawArrays),
    KB_GL_ENTRY(glEnable),
    KB_GL_ENTRY(glEnableVertexAttribArray),
    KB_GL_ENTRY(glFinish),
    KB_GL_ENTRY(glFramebufferTexture2D),
    KB_GL_ENTRY(glGenBuffers),
    KB_GL_ENTRY(glGenFramebuffers),
    KB_GL_ENTRY(glGenTextures),
    KB_GL_ENTRY(glGetAttribLocation),
    KB_GL_ENTRY(glGetError),
    KB_GL_ENTRY(glGetIntegerv),
    KB_GL_ENTRY(glGetProgramInfoLog),
    KB_GL_ENTRY(glGetProgramiv),
    KB_GL_ENTRY(glGetShaderInfoLog),
    KB_GL_ENTRY(glGetShaderiv),
    KB_GL_ENTRY(glGetString),
    KB_GL_ENTRY(glGetUniformLocation),
    KB_GL_ENTRY(glLinkProgram),
    KB_GL_ENTRY(glPixelStorei),
    KB_GL_ENTRY(glReadPixels),
    KB_GL_ENTRY(glScissor),
    KB_GL_ENTRY(glShaderBinary),
    KB_GL_ENTRY(glShaderSource),
    KB_GL_ENTRY(glTexImage2D),
    KB_GL_ENTRY(glTexParameteri),
    KB_GL_ENTRY(glTexSubImage2D),
    KB_GL_ENTRY(glUniform1i),
    KB_GL_ENTRY(glUniform4f),
    KB_GL_ENTRY(glUniformMatrix4fv),
    KB_GL_ENTRY(glUseProgram),
    KB_GL_ENTRY(glVertexAttribPointer),
    KB_GL_ENTRY(glViewport),
};

#undef KB_GL_ENTRY

}  // namespace

extern "C" __eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name) {
  if (name == nullptr) return nullptr;
  for (const GlEntry& entry : kEntries) {
    if (std::strcmp(entry.name, name) == 0) return entry.function;
  }
  // SDL also asks for EGL's extensions, which the page has none of.
  if (std::string_view(name).starts_with("gl")) {
    std::fprintf(stderr, "knockball: the page's GL lookup has no %s\n", name);
  }
  return nullptr;
}
