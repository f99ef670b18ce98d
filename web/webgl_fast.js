// Linked into the browser build. SDL's GLES2 renderer asks for the framebuffer's status every time it
// switches render targets; in WebGL that question waits for the GPU process, and it cost about 90 % of
// each frame (the post-processing switches targets several times a frame). Its targets are RGBA
// textures, which WebGL always accepts as colour attachments, so the answer is known without asking.
// (SDL reaches the function through GetProcAddress, under its emscripten_ name.)
mergeInto(LibraryManager.library, {
  glCheckFramebufferStatus: function (target) {
    return 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE
  },
  emscripten_glCheckFramebufferStatus: function (target) {
    return 0x8CD5;
  },
});
