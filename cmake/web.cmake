# The web page, built with Emscripten (the "web" preset, make web): the
# engine as WebAssembly and the one page around it, web/varnolo.html.
# The engine reports a failing file with an exception, which Emscripten
# leaves out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_subdirectory(engine)
add_subdirectory(web)
