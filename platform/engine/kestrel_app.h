/* What the engine expects of an application library: its default entry, and a function through which the
 * engine hands it the host's hooks before the entry runs. */
#ifndef KESTREL_APP_H_
#define KESTREL_APP_H_

#if defined(_WIN32)
#define KESTREL_APP_API __declspec(dllexport)
#else
#define KESTREL_APP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define KESTREL_APP_DEFAULT_ENTRY "kestrelAppMain"
#define KESTREL_APP_SET_HOST "kestrelAppSetHost"
/* Optional: the application's own application object, made by the engine when the host made none. */
#define KESTREL_APP_CREATE_APPLICATION "kestrelAppCreateApplication"

/* Entry results: the application started, or the library holds no application to start. */
#define KESTREL_APP_STARTED 0
#define KESTREL_APP_NOTHING_TO_RUN 2

typedef struct {
    void* userData;
    /* rootView is the application's top-level QWidget; the engine shows it in its view. */
    void (*showRootView)(void* userData, void* rootView);
    /* The application released its held-back first frame. */
    void (*firstFrameReleased)(void* userData);
    /* UTF-8 texts owned by the engine, valid for the engine's life. */
    const char* productVersion;
    const char* assetsPath;
    /* The QWidget that will hold the root view, or nothing. A root view built inside it from the start is
     * placed by showRootView without being moved: moving a built widget tree into another styles every widget
     * of it again. */
    void* (*rootViewParent)(void* userData);
} KestrelAppHost;

typedef void (*KestrelAppSetHostFunction)(const KestrelAppHost* host);
/* Creates the process's QApplication over argc and argv, which stay valid for the process's life. */
typedef void (*KestrelAppCreateApplicationFunction)(int* argc, char** argv);
/* Runs on the event loop; returns once the application's start has been set going. */
typedef int (*KestrelAppEntryFunction)(int argc, const char* const* argv);

#ifdef __cplusplus
}
#endif

#endif /* KESTREL_APP_H_ */
