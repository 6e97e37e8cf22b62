/*
 * Declares the OpenGL functions as pointers in platform::gl, named without their gl prefix,
 * together with the Load call that fills them. The variables are shared by the whole process and
 * start out null, so GL objects can be created only after Load has succeeded. Calls look like
 * ordinary function calls but go through the pointer.
 */
#pragma once
// OpenGL 3.3 core / OpenGL ES 3.0 entry points, loaded at run time through
// the window's loader. Private to the GL backend.

#include <GL/glcorearb.h>

namespace platform::gl {

using ProcLoader = void* (*)(const char* name);
// Loads every entry point; false (naming the first missing one) on failure.
bool Load(ProcLoader loader, const char** missing);

extern PFNGLVIEWPORTPROC Viewport;
extern PFNGLCLEARCOLORPROC ClearColor;
// Honours the write masks: depth is cleared only while DepthMask is on.
extern PFNGLCLEARPROC Clear;
extern PFNGLENABLEPROC Enable;
extern PFNGLDISABLEPROC Disable;
extern PFNGLBLENDFUNCPROC BlendFunc;
extern PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate;
extern PFNGLDEPTHMASKPROC DepthMask;
extern PFNGLDEPTHFUNCPROC DepthFunc;
extern PFNGLCULLFACEPROC CullFace;
extern PFNGLFRONTFACEPROC FrontFace;
// GlRenderer has a member of the same name that hides this one, so it has to write gl::ReadPixels
// to reach it.
extern PFNGLREADPIXELSPROC ReadPixels;
extern PFNGLPIXELSTOREIPROC PixelStorei;
extern PFNGLGETSTRINGPROC GetString;
extern PFNGLGETERRORPROC GetError;
extern PFNGLFINISHPROC Finish;
extern PFNGLGETINTEGERVPROC GetIntegerv;
// Names generated here or by the other Gen calls stay allocated until passed to the matching
// Delete call, which ignores the name 0.
extern PFNGLGENVERTEXARRAYSPROC GenVertexArrays;
extern PFNGLBINDVERTEXARRAYPROC BindVertexArray;
extern PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays;
extern PFNGLGENBUFFERSPROC GenBuffers;
extern PFNGLBINDBUFFERPROC BindBuffer;
// Replaces the buffer's whole storage, whereas BufferSubData writes into storage that already
// exists.
extern PFNGLBUFFERDATAPROC BufferData;
extern PFNGLBUFFERSUBDATAPROC BufferSubData;
extern PFNGLDELETEBUFFERSPROC DeleteBuffers;
extern PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
extern PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
extern PFNGLVERTEXATTRIBDIVISORPROC VertexAttribDivisor;
extern PFNGLCREATESHADERPROC CreateShader;
extern PFNGLSHADERSOURCEPROC ShaderSource;
extern PFNGLCOMPILESHADERPROC CompileShader;
extern PFNGLGETSHADERIVPROC GetShaderiv;
extern PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
extern PFNGLDELETESHADERPROC DeleteShader;
extern PFNGLCREATEPROGRAMPROC CreateProgram;
extern PFNGLATTACHSHADERPROC AttachShader;
extern PFNGLLINKPROGRAMPROC LinkProgram;
extern PFNGLGETPROGRAMIVPROC GetProgramiv;
extern PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
extern PFNGLUSEPROGRAMPROC UseProgram;
extern PFNGLDELETEPROGRAMPROC DeleteProgram;
// Gives -1 when the linked program has no active uniform of that name.
extern PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
extern PFNGLUNIFORM1IPROC Uniform1i;
extern PFNGLUNIFORM1FPROC Uniform1f;
extern PFNGLUNIFORM3FPROC Uniform3f;
extern PFNGLUNIFORM4FPROC Uniform4f;
extern PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv;
// Draws the same indices once per instance; attributes with a divisor supply what differs between
// instances.
extern PFNGLDRAWELEMENTSINSTANCEDPROC DrawElementsInstanced;
extern PFNGLDRAWARRAYSPROC DrawArrays;
extern PFNGLDRAWELEMENTSPROC DrawElements;
extern PFNGLGENTEXTURESPROC GenTextures;
extern PFNGLBINDTEXTUREPROC BindTexture;
extern PFNGLTEXIMAGE2DPROC TexImage2D;
extern PFNGLTEXSUBIMAGE2DPROC TexSubImage2D;
extern PFNGLTEXPARAMETERIPROC TexParameteri;
extern PFNGLDELETETEXTURESPROC DeleteTextures;
extern PFNGLACTIVETEXTUREPROC ActiveTexture;
extern PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
// Binding 0 to GL_FRAMEBUFFER returns drawing to the default framebuffer.
extern PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
extern PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
extern PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
extern PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
extern PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
extern PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
extern PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
extern PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
extern PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;

}  // namespace platform::gl
