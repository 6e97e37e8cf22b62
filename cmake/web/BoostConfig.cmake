# The browser build's Boost: the system's headers (cmake/Web.cmake).
if(NOT TARGET Boost::headers)
  add_library(Boost::headers INTERFACE IMPORTED GLOBAL)
  set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TARNFELL_WEB_HEADERS}")
endif()
set(Boost_FOUND TRUE)
