/*
 * Defines the function pointers through which the renderer calls OpenGL, and fills them at run
 * time. Each pointer is null until Load reaches it, so Load must succeed before anything calls
 * through them; CreateGlRenderer sees to this before it constructs the renderer. A new entry point
 * needs the same name in three places: the extern declaration in the header, a definition here and
 * a TF_LOAD line.
 */
#include "platform/render/gl/gl_api.h"

namespace platform::gl {

// These settings belong to the context and stay in force until changed, which is why the drawing
// code sets depth, blend and cull state again between passes.
PFNGLVIEWPORTPROC Viewport = nullptr;
PFNGLCLEARCOLORPROC ClearColor = nullptr;
PFNGLCLEARPROC Clear = nullptr;
PFNGLENABLEPROC Enable = nullptr;
PFNGLDISABLEPROC Disable = nullptr;
PFNGLBLENDFUNCPROC BlendFunc = nullptr;
PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
PFNGLDEPTHMASKPROC DepthMask = nullptr;
PFNGLDEPTHFUNCPROC DepthFunc = nullptr;
PFNGLCULLFACEPROC CullFace = nullptr;
PFNGLFRONTFACEPROC FrontFace = nullptr;
PFNGLREADPIXELSPROC ReadPixels = nullptr;
// The pack alignment set through this decides how ReadPixels pads the rows it writes to memory.
PFNGLPIXELSTOREIPROC PixelStorei = nullptr;
PFNGLGETSTRINGPROC GetString = nullptr;
PFNGLGETERRORPROC GetError = nullptr;
PFNGLFINISHPROC Finish = nullptr;
PFNGLGETINTEGERVPROC GetIntegerv = nullptr;
// A vertex array object records the attribute layouts and the element buffer binding, but not the
// current GL_ARRAY_BUFFER binding.
PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;
PFNGLGENBUFFERSPROC GenBuffers = nullptr;
PFNGLBINDBUFFERPROC BindBuffer = nullptr;
PFNGLBUFFERDATAPROC BufferData = nullptr;
PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
// A non-zero divisor makes an attribute advance per instance instead of per vertex.
PFNGLVERTEXATTRIBDIVISORPROC VertexAttribDivisor = nullptr;
// Shaders are compiled one at a time, then attached to a program and linked. Compiling and linking
// return nothing; failure shows only in the status queries and the info logs.
PFNGLCREATESHADERPROC CreateShader = nullptr;
PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
PFNGLCOMPILESHADERPROC CompileShader = nullptr;
PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
PFNGLDELETESHADERPROC DeleteShader = nullptr;
PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
PFNGLATTACHSHADERPROC AttachShader = nullptr;
PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
PFNGLUSEPROGRAMPROC UseProgram = nullptr;
PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
// The uniform setters act on the program currently in use, so UseProgram has to come first; a
// location of -1 is silently ignored.
PFNGLUNIFORM1IPROC Uniform1i = nullptr;
PFNGLUNIFORM1FPROC Uniform1f = nullptr;
PFNGLUNIFORM3FPROC Uniform3f = nullptr;
PFNGLUNIFORM4FPROC Uniform4f = nullptr;
PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
PFNGLDRAWELEMENTSINSTANCEDPROC DrawElementsInstanced = nullptr;
PFNGLDRAWARRAYSPROC DrawArrays = nullptr;
PFNGLDRAWELEMENTSPROC DrawElements = nullptr;
PFNGLGENTEXTURESPROC GenTextures = nullptr;
PFNGLBINDTEXTUREPROC BindTexture = nullptr;
PFNGLTEXIMAGE2DPROC TexImage2D = nullptr;
PFNGLTEXSUBIMAGE2DPROC TexSubImage2D = nullptr;
PFNGLTEXPARAMETERIPROC TexParameteri = nullptr;
PFNGLDELETETEXTURESPROC DeleteTextures = nullptr;
// Selects the texture unit that later BindTexture calls act on.
PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
// Reports whether the attachments of the bound framebuffer are complete, without which it cannot
// be drawn to.
PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;

// Stops at the first name the loader returns null for: pointers before it stay set and those after
// it are untouched. `missing` may be null; otherwise it receives a string literal, which the
// caller must not free.
bool Load(ProcLoader loader, const char** missing) {
// One name serves as both variable and symbol: TF_LOAD(Viewport) looks up "glViewport" and casts
// the result to the type of Viewport.
#define TF_LOAD(name)                                                   \
  name = reinterpret_cast<decltype(name)>(loader("gl" #name));          \
  if (!name) {                                                          \
    if (missing) *missing = "gl" #name;                                 \
    return false;                                                       \
  }
  TF_LOAD(Viewport)
  TF_LOAD(ClearColor)
  TF_LOAD(Clear)
  TF_LOAD(Enable)
  TF_LOAD(Disable)
  TF_LOAD(BlendFunc)
  TF_LOAD(BlendFuncSeparate)
  TF_LOAD(DepthMask)
  TF_LOAD(DepthFunc)
  TF_LOAD(CullFace)
  TF_LOAD(FrontFace)
  TF_LOAD(ReadPixels)
  TF_LOAD(PixelStorei)
  TF_LOAD(GetString)
  TF_LOAD(GetError)
  TF_LOAD(Finish)
  TF_LOAD(GetIntegerv)
  TF_LOAD(GenVertexArrays)
  TF_LOAD(BindVertexArray)
  TF_LOAD(DeleteVertexArrays)
  TF_LOAD(GenBuffers)
  TF_LOAD(BindBuffer)
  TF_LOAD(BufferData)
  TF_LOAD(BufferSubData)
  TF_LOAD(DeleteBuffers)
  TF_LOAD(EnableVertexAttribArray)
  TF_LOAD(VertexAttribPointer)
  TF_LOAD(VertexAttribDivisor)
  TF_LOAD(CreateShader)
  TF_LOAD(ShaderSource)
  TF_LOAD(CompileShader)
  TF_LOAD(GetShaderiv)
  TF_LOAD(GetShaderInfoLog)
  TF_LOAD(DeleteShader)
  TF_LOAD(CreateProgram)
  TF_LOAD(AttachShader)
  TF_LOAD(LinkProgram)
  TF_LOAD(GetProgramiv)
  TF_LOAD(GetProgramInfoLog)
  TF_LOAD(UseProgram)
  TF_LOAD(DeleteProgram)
  TF_LOAD(GetUniformLocation)
  TF_LOAD(Uniform1i)
  TF_LOAD(Uniform1f)
  TF_LOAD(Uniform3f)
  TF_LOAD(Uniform4f)
  TF_LOAD(UniformMatrix4fv)
  TF_LOAD(DrawElementsInstanced)
  TF_LOAD(DrawArrays)
  TF_LOAD(DrawElements)
  TF_LOAD(GenTextures)
  TF_LOAD(BindTexture)
  TF_LOAD(TexImage2D)
  TF_LOAD(TexSubImage2D)
  TF_LOAD(TexParameteri)
  TF_LOAD(DeleteTextures)
  TF_LOAD(ActiveTexture)
  TF_LOAD(GenFramebuffers)
  TF_LOAD(BindFramebuffer)
  TF_LOAD(FramebufferTexture2D)
  TF_LOAD(CheckFramebufferStatus)
  TF_LOAD(DeleteFramebuffers)
  TF_LOAD(GenRenderbuffers)
  TF_LOAD(BindRenderbuffer)
  TF_LOAD(RenderbufferStorage)
  TF_LOAD(FramebufferRenderbuffer)
  TF_LOAD(DeleteRenderbuffers)
#undef TF_LOAD
  return true;
}

}  // namespace platform::gl
