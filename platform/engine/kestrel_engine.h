/* The engine library's C interface: what a host program needs to start the engine on an application library,
 * show its view in a window of its own, feed it window messages and hand plug-ins their registrars. */
#ifndef KESTREL_ENGINE_H_
#define KESTREL_ENGINE_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#include <windows.h>
typedef HWND KestrelNativeWindow;
typedef HMONITOR KestrelMonitor;
typedef UINT KestrelWindowMessage;
typedef WPARAM KestrelWParam;
typedef LPARAM KestrelLParam;
typedef LRESULT KestrelMessageResult;
#else
/* Elsewhere a native window is the toolkit's window id and messages are never passed. */
typedef uintptr_t KestrelNativeWindow;
typedef void* KestrelMonitor;
typedef uint32_t KestrelWindowMessage;
typedef uintptr_t KestrelWParam;
typedef intptr_t KestrelLParam;
typedef intptr_t KestrelMessageResult;
#endif

#if defined(_WIN32)
#if defined(KESTREL_ENGINE_BUILD)
#define KESTREL_ENGINE_API __declspec(dllexport)
#else
#define KESTREL_ENGINE_API __declspec(dllimport)
#endif
#else
#define KESTREL_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KestrelEngine* KestrelEngineRef;
typedef struct KestrelViewController* KestrelViewControllerRef;
typedef struct KestrelView* KestrelViewRef;
typedef struct KestrelPluginRegistrar* KestrelPluginRegistrarRef;

/* Start-up values of an engine. Relative paths are taken against the folder of the running program, never the
 * working directory. */
typedef struct {
    const wchar_t* assetsPath;
    const wchar_t* icuDataPath;
    const wchar_t* appLibraryPath;
    /* Name of the application's entry function; NULL or empty for its default entry. */
    const char* entrypoint;
    int entrypointArgc;
    /* UTF-8 arguments handed to the application's entry. */
    const char** entrypointArgv;
    /* Reserved tuning values; 0 selects the engine's default for each. */
    int32_t options[3];
} KestrelEngineProperties;

typedef void (*KestrelNextFrameCallback)(void* userData);

/* NULL when the properties are unusable (missing asset folder, ICU data or application library). */
KESTREL_ENGINE_API KestrelEngineRef kestrelEngineCreate(const KestrelEngineProperties* properties);
/* Only for an engine that no view controller owns. */
KESTREL_ENGINE_API bool kestrelEngineDestroy(KestrelEngineRef engine);
KESTREL_ENGINE_API void kestrelEngineReloadSystemFonts(KestrelEngineRef engine);
/* The callback runs once, on the thread of the host's message loop, when the next frame is ready. */
KESTREL_ENGINE_API void kestrelEngineSetNextFrameCallback(KestrelEngineRef engine, KestrelNextFrameCallback callback,
                                                          void* userData);
/* The registrar under which the plug-in of that registration name registers itself. */
KESTREL_ENGINE_API KestrelPluginRegistrarRef kestrelEngineGetPluginRegistrar(KestrelEngineRef engine,
                                                                            const char* pluginName);

/* Takes ownership of the engine and starts the application on it; NULL when that fails (the engine is then
 * released too). The size is in physical pixels. */
KESTREL_ENGINE_API KestrelViewControllerRef kestrelViewControllerCreate(int width, int height, KestrelEngineRef engine);
/* Ends the view and the engine it owns. */
KESTREL_ENGINE_API void kestrelViewControllerDestroy(KestrelViewControllerRef controller);
KESTREL_ENGINE_API KestrelEngineRef kestrelViewControllerGetEngine(KestrelViewControllerRef controller);
KESTREL_ENGINE_API KestrelViewRef kestrelViewControllerGetView(KestrelViewControllerRef controller);
KESTREL_ENGINE_API void kestrelViewControllerForceRedraw(KestrelViewControllerRef controller);
/* Offers a message of the host's top-level window to the engine. True when the engine handled it; its result is
 * then in *result. */
KESTREL_ENGINE_API bool kestrelViewControllerHandleTopLevelWindowMessage(KestrelViewControllerRef controller,
                                                                         KestrelNativeWindow window,
                                                                         KestrelWindowMessage message,
                                                                         KestrelWParam wparam, KestrelLParam lparam,
                                                                         KestrelMessageResult* result);

/* The window in which the view draws; the host makes it the child content of its own window. */
KESTREL_ENGINE_API KestrelNativeWindow kestrelViewGetWindow(KestrelViewRef view);

/* The view of the engine behind a registrar, for plug-ins that act on the host's window. */
KESTREL_ENGINE_API KestrelViewRef kestrelPluginRegistrarGetView(KestrelPluginRegistrarRef registrar);
KESTREL_ENGINE_API const char* kestrelPluginRegistrarGetName(KestrelPluginRegistrarRef registrar);

/* Makes the engine's own output follow the process's standard output and error after they were reopened. */
KESTREL_ENGINE_API void kestrelResyncOutputStreams(void);
/* The DPI of a monitor, 96 being 100 %. */
KESTREL_ENGINE_API unsigned int kestrelGetDpiForMonitor(KestrelMonitor monitor);

#ifdef __cplusplus
}
#endif

#endif /* KESTREL_ENGINE_H_ */
