# The VST3 interface headers and SDK sources, compiled where Debian installs them.
set(QV_VST3_SDK_DIR "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    CACHE PATH "VST3 SDK subset shipped by juce-modules-source-data")
if(NOT EXISTS "${QV_VST3_SDK_DIR}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "VST3 SDK not found at ${QV_VST3_SDK_DIR}; run scripts/install-deps.sh")
endif()

set(_sdk "${QV_VST3_SDK_DIR}")
add_library(qv_vst3sdk STATIC
  ${_sdk}/pluginterfaces/base/funknown.cpp
  ${_sdk}/pluginterfaces/base/coreiids.cpp
  ${_sdk}/pluginterfaces/base/ustring.cpp
  ${_sdk}/pluginterfaces/base/conststringtable.cpp
  ${_sdk}/base/source/fobject.cpp
  ${_sdk}/base/source/baseiids.cpp
  ${_sdk}/base/source/fdebug.cpp
  ${_sdk}/base/source/fstring.cpp
  ${_sdk}/base/source/fbuffer.cpp
  ${_sdk}/base/source/updatehandler.cpp
  ${_sdk}/base/thread/source/flock.cpp
  ${_sdk}/public.sdk/source/common/memorystream.cpp
  ${_sdk}/public.sdk/source/vst/vstinitiids.cpp
  ${_sdk}/public.sdk/source/vst/vstbus.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponent.cpp
  ${_sdk}/public.sdk/source/vst/vstparameters.cpp
)
target_include_directories(qv_vst3sdk SYSTEM PUBLIC "${_sdk}")
target_compile_definitions(qv_vst3sdk PUBLIC ${QV_VST3_SDK_DEFINE})
target_compile_options(qv_vst3sdk PRIVATE -w)
