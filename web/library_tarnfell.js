// JavaScript that the program's C++ reaches: SDL's Web Audio backend calls
// these helpers from its inline JavaScript, so they must be in the page.
mergeInto(LibraryManager.library, {
  tarnfell_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tarnfell_keep_sdl_helpers: function () {},
});
