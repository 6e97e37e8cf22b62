// The GL renderer: cameras, instanced meshes, sky, effects, post tint, UI.

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/effects.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/program.h"
#include "platform/render/gl/text_cache.h"
#include "platform/render/gl/ui_pass.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_frame.h"

namespace platform {
namespace {

using namespace gl;

class GlRenderer;
// The texture release hook captures nothing and reaches the renderer through this pointer. The
// renderer initialised last holds it.
GlRenderer* liveRenderer = nullptr;

// Instances that one instanced call can draw. Colour is stored per instance, so materials that
// differ only in colour share a batch.
struct Batch {
  MeshPtr mesh;
  bool lit = true;
  std::vector<InstanceData> instances;
};

// Batches draw in a fixed order (by mesh id, then shading) so frames are
// repeatable.
using BatchKey = std::tuple<uint64_t, bool, bool>;  // mesh, lit, transparent

InstanceData MakeInstance(const Mat4& model, const Color& c) {
  InstanceData d;
  std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
  d.color[0] = c.r;
  d.color[1] = c.g;
  d.color[2] = c.b;
  d.color[3] = c.a;
  return d;
}

class GlRenderer final : public Renderer {
 public:
  // Needs the GL entry points loaded and a context current. Returns false at the first shader
  // program that does not build, before any buffer or helper exists.
  bool Init(const RendererOptions& options, std::string* error) {
    const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    // A missing version string counts as desktop GL.
    gles_ = version && std::strstr(version, "OpenGL ES");
    std::string why;
    if (!mesh_.Build(kMeshVertex, kMeshFragment, gles_, &why) ||
        !sky_.Build(kSkyVertex, kSkyFragment, gles_, &why) ||
        !tint_.Build(kFullscreenVertex, kTintFragment, gles_, &why) ||
        !color_.Build(kColorVertex, kColorFragment, gles_, &why) ||
        !ui_.Build(kUiVertex, kUiFragment, gles_, &why)) {
      if (error) *error = "shader build failed: " + why;
      return false;
    }
    GenBuffers(1, &instanceBuffer_);
    GenVertexArrays(1, &emptyVao_);
    cache_ = std::make_unique<GpuCache>(instanceBuffer_);
    text_ = std::make_unique<TextCache>(options.fontPath);
    // The UI pass is handed the text and GPU caches, so both must exist by now; the GPU cache in
    // turn needs the instance buffer's name.
    uiPass_ = std::make_unique<UiPass>(ui_, *text_, *cache_, stats_);
    effects_ = std::make_unique<Effects>(color_, stats_);
    liveRenderer = this;
    detail::SetTextureReleaseHook([](uint64_t id) {
      if (liveRenderer) liveRenderer->cache_->ForgetTexture(id);
    });
    Log::Info(std::string("render: ") + (version ? version : "unknown GL") + ", " +
              reinterpret_cast<const char*>(GetString(GL_RENDERER)));
    return true;
  }

  ~GlRenderer() override {
    // Unhooked before the cache goes, so that a texture released later does not reach a destroyed
    // cache. If another renderer has taken over, its hook is left in place.
    if (liveRenderer == this) {
      liveRenderer = nullptr;
      detail::SetTextureReleaseHook(nullptr);
    }
    // Users go before what they use: the UI pass before the two caches, and the GPU cache before
    // the instance buffer it was given. The context must still be current here.
    uiPass_.reset();
    effects_.reset();
    text_.reset();
    cache_.reset();
    DeleteBuffers(1, &instanceBuffer_);
    DeleteVertexArrays(1, &emptyVao_);
  }

  const RenderStats& stats() const override { return stats_; }

  void ClearFrame(const Color& c, int width, int height) override {
    stats_ = {};
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    DepthMask(GL_TRUE);
    Viewport(0, 0, width, height);
    ClearColor(c.r, c.g, c.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  PixelImage ReadPixels(int width, int height) override {
    PixelImage img;
    img.width = width;
    img.height = height;
    // Widening the first factor makes the whole product size_t, so a large image does not overflow
    // int.
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom-up.
    const size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, output row 0 is read from raw row 2, and row 2 from raw row 0.
    for (int y = 0; y < height; ++y)
      std::memcpy(&img.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    return img;
  }

  // Draws texture cameras, then screen cameras, then the tint, then the screen UI. The tint comes
  // before the UI so that it leaves the UI's colours alone.
  void RenderFrame(const Engine& engine, int width, int height) override {
    stats_ = {};
    ++frame_;
    cache_->Collect();
    text_->Collect(frame_);
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    // Collected once per frame, before the cameras, because every camera draws the world part
    // while the screen part waits until the end. Without a source it stays empty.
    UiFrame ui;
    if (const UiFrameSource* source = engine.FindService<UiFrameSource>(); source && source->collect)
      source->collect(engine, screen, ui);

    std::vector<Camera*> offscreen, onscreen;
    for (Camera* c : engine.FindObjectsOfType<Camera>())
      if (c->enabled()) (c->targetTexture ? offscreen : onscreen).push_back(c);
    // The stable sort keeps cameras of equal depth in the order the engine returned them.
    std::stable_sort(offscreen.begin(), offscreen.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    std::stable_sort(onscreen.begin(), onscreen.end(), [](auto* a, auto* b) { return a->depth < b->depth; });

    // Textures are filled before anything goes to the screen, so whatever samples them there sees
    // this frame's picture.
    for (Camera* c : offscreen) {
      const GpuTarget& t = cache_->TargetFor(*c->targetTexture);
      BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
      Viewport(0, 0, t.width, t.height);
      DrawCamera(engine, *c, t.width, t.height, ui);
    }
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    Viewport(0, 0, width, height);
    // With no camera nothing else would clear the screen, and the previous contents could show
    // through. The message is logged once in the renderer's life.
    if (onscreen.empty()) {
      DepthMask(GL_TRUE);
      if (!toldNoCamera_) Log::Info("render: no camera draws to the screen; showing black");
      toldNoCamera_ = true;
      ClearColor(0, 0, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : onscreen) DrawCamera(engine, *c, width, height, ui);
    PostTint(engine);
    // Set again here because the tint uses other alpha factors and the cameras may not have run at
    // all.
    Enable(GL_BLEND);
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Disable(GL_CULL_FACE);
    uiPass_->DrawScreen(ui.screen, screen, frame_);
  }

 private:
  void ClearView(const Camera& cam, const Mat4& viewProjection) {
    const RenderSettings& rs = RenderSettings::current();
    // glClear honours the depth write mask; the UI pass leaves it off.
    DepthMask(GL_TRUE);
    switch (cam.clearFlags) {
      case CameraClearFlags::Skybox:
        if (rs.skybox) {
          // The sky overwrites the colour of the whole view, so only depth needs clearing.
          gl::Clear(GL_DEPTH_BUFFER_BIT);
          DrawSky(*rs.skybox, viewProjection);
        } else {
          ClearColor(rs.skyColor.r, rs.skyColor.g, rs.skyColor.b, 1);
          gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        break;
      case CameraClearFlags::SolidColor:
        ClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::DepthOnly: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClearFlags::Nothing: break;
    }
  }

  // Leaves the depth test and blending off; DrawCamera sets both again before it draws meshes.
  void DrawSky(const Material& m, const Mat4& viewProjection) {
    Disable(GL_DEPTH_TEST);
    DepthMask(GL_FALSE);
    Disable(GL_BLEND);
    sky_.Use();
    UniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
    Uniform3f(sky_.Uniform("uZenith"), m.color.r, m.color.g, m.color.b);
    Uniform3f(sky_.Uniform("uHorizon"), m.secondaryColor.r, m.secondaryColor.g, m.secondaryColor.b);
    // The triangle has no vertex attributes, so the shader works from the vertex index alone. A
    // core profile still refuses to draw without a bound vertex array.
    BindVertexArray(emptyVao_);
    DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    DepthMask(GL_TRUE);
  }

  void DrawCamera(const Engine& engine, const Camera& cam, int width, int height, const UiFrame& ui) {
    ++stats_.cameras;
    // Taken from the size passed in, not from cam.aspect(), so the projection matches the viewport
    // even if Screen reports another size. The formula is otherwise that of
    // Camera::projectionMatrix(), and a change to one belongs in both, or picking and drawing
    // drift apart.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const Mat4 projection =
        glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, cam.nearClipPlane, cam.farClipPlane);
    const Mat4 viewProjection = projection * cam.worldToCameraMatrix();
    ClearView(cam, viewProjection);

    // Group every visible renderer by mesh and shading.
    std::map<BatchKey, Batch> batches;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
      if (!r->enabled() || !r->visible || !r->mesh) continue;
      // Layer 5 tests mask bit 32. The & 31 keeps the shift within the 32-bit mask, since a wider
      // shift is undefined.
      if (!(cam.cullingMask & (1u << (r->gameObject().layer() & 31)))) continue;
      // A renderer without a material is drawn white, lit and opaque.
      const MaterialPtr m = r->sharedMaterial();
      const Color c = m ? m->color : Color::White();
      const bool lit = !m || m->shading == Shading::Lit;
      const bool transparent = m && m->transparent();
      Batch& b = batches[{r->mesh->id(), lit, transparent}];
      b.mesh = r->mesh;
      b.lit = lit;
      b.instances.push_back(MakeInstance(r->transform().localToWorldMatrix(), c));
    }

    SetMeshUniforms(engine, cam, viewProjection);
    Enable(GL_DEPTH_TEST);
    DepthFunc(GL_LEQUAL);
    Enable(GL_CULL_FACE);
    CullFace(GL_BACK);
    FrontFace(GL_CCW);
    // Opaque batches go first and write depth. Transparent ones are then tested against that depth
    // but do not write it, so they are hidden behind solid meshes without hiding one another.
    for (bool transparent : {false, true}) {
      if (transparent) {
        Enable(GL_BLEND);
        BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DepthMask(GL_FALSE);
      } else {
        Disable(GL_BLEND);
        DepthMask(GL_TRUE);
      }
      for (auto& [key, b] : batches)
        if (std::get<2>(key) == transparent) DrawBatch(b);
    }
    // Ribbons and puffs have no fixed winding, so culling would drop some. Depth writes are still
    // off from the transparent pass, as Effects::Draw expects.
    Disable(GL_CULL_FACE);
    Enable(GL_BLEND);
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    effects_->Draw(engine, cam, viewProjection);
    uiPass_->DrawWorld(ui.world, viewProjection, frame_);
    // Left on for whatever draws next, since the mask is context-wide state.
    DepthMask(GL_TRUE);
  }

  void SetMeshUniforms(const Engine& engine, const Camera& cam, const Mat4& viewProjection) {
    const RenderSettings& rs = RenderSettings::current();
    mesh_.Use();
    UniformMatrix4fv(mesh_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The first enabled light found is the one used. With none, the light colour stays black and
    // the direction points straight down.
    Vec3 dir(0, -1, 0), light(0, 0, 0);
    for (Light* l : engine.FindObjectsOfType<Light>())
      if (l->enabled()) {
        dir = l->transform().forward();
        light = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        break;
      }
    Uniform3f(mesh_.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
    Uniform3f(mesh_.Uniform("uLightColor"), light.x, light.y, light.z);
    Uniform3f(mesh_.Uniform("uAmbient"), rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    const Vec3 eye = cam.transform().position();
    Uniform3f(mesh_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    // The mode travels as a float in the fog vector: 0 for no fog, 1 for linear, 2 for any other
    // mode.
    const float mode = !rs.fog ? 0.0f : rs.fogMode == FogMode::Linear ? 1.0f : 2.0f;
    Uniform4f(mesh_.Uniform("uFog"), mode, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
    Uniform3f(mesh_.Uniform("uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    // Looked up once per camera and reused by DrawBatch, which therefore has to run after this
    // method.
    uLit_ = mesh_.Uniform("uLit");
  }

  // All batches share one instance buffer, and each upload replaces the last. BufferData gives it
  // new storage, so draws already issued keep their own data. A hundred copies of a mesh cost one
  // draw call here.
  void DrawBatch(const Batch& b) {
    const GpuMesh& g = cache_->MeshFor(b.mesh);
    mesh_.Use();
    Uniform1i(uLit_, b.lit ? 1 : 0);
    BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData)),
               b.instances.data(), GL_STREAM_DRAW);
    BindVertexArray(g.vao);
    DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(b.instances.size()));
    BindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.sceneBatches;
    stats_.instances += static_cast<int>(b.instances.size());
  }

  // Blends one full-screen triangle per active volume over the bound framebuffer, in ascending
  // priority, so the highest priority is applied last and over the others. Volumes of zero
  // strength are skipped, which spares them a draw call.
  void PostTint(const Engine& engine) {
    std::vector<PostProcessVolume*> volumes;
    for (PostProcessVolume* v : engine.FindObjectsOfType<PostProcessVolume>())
      if (v->enabled() && v->strength() > 0) volumes.push_back(v);
    if (volumes.empty()) return;
    std::stable_sort(volumes.begin(), volumes.end(), [](auto* a, auto* b) { return a->priority < b->priority; });
    Disable(GL_DEPTH_TEST);
    DepthMask(GL_FALSE);
    Enable(GL_BLEND);
    // Zero and one as alpha factors keep the framebuffer's own alpha, so the tint changes only the
    // colour.
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    tint_.Use();
    BindVertexArray(emptyVao_);
    for (PostProcessVolume* v : volumes) {
      Uniform4f(tint_.Uniform("uTint"), v->tint.r, v->tint.g, v->tint.b, v->strength());
      DrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.drawCalls;
    }
    DepthMask(GL_TRUE);
  }

  bool gles_ = false;
  Program mesh_, sky_, tint_, color_, ui_;
  GLuint instanceBuffer_ = 0, emptyVao_ = 0;
  // Until a lookup succeeds this is -1, a location for which GL silently ignores uniform writes.
  GLint uLit_ = -1;
  std::unique_ptr<GpuCache> cache_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<UiPass> uiPass_;
  std::unique_ptr<Effects> effects_;
  RenderStats stats_;
  uint64_t frame_ = 0;
  bool toldNoCamera_ = false;
};

}  // namespace

// Returns nullptr on failure, with the reason in *error when error is given. Entry points are
// loaded first because Init calls GL at once. If Init fails, the half-built renderer is destroyed;
// its buffer names are still 0, which the GL delete calls ignore.
std::unique_ptr<Renderer> CreateGlRenderer(GlProcLoader loader, const RendererOptions& options,
                                           std::string* error) {
  const char* missing = nullptr;
  if (!gl::Load(loader, &missing)) {
    if (error) *error = std::string("OpenGL entry point missing: ") + (missing ? missing : "?");
    return nullptr;
  }
  auto r = std::make_unique<GlRenderer>();
  if (!r->Init(options, error)) return nullptr;
  return r;
}

}  // namespace platform
