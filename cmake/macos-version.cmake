# The oldest macOS olvek runs on, for native Mac builds and the cross-builds alike. 11.0 is the
# first release on Apple silicon, so both halves of the universal binary share one floor.
set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0 CACHE STRING "Oldest macOS to run on")
