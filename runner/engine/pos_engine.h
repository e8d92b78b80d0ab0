/* The UI engine's desktop embedding as the runner uses it: a C interface of our own, written from what
 * the runner needs of the engine. The real engine is not built for Windows here; pos_engine.dll is a
 * small stand-in implementing this interface (see engine.cpp), so that the runner builds, starts and
 * carries scans end to end. */
#ifndef POS_ENGINE_H
#define POS_ENGINE_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#ifdef POS_ENGINE_IMPLEMENTATION
#define POS_ENGINE_API __declspec(dllexport)
#else
#define POS_ENGINE_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PosViewController* PosViewControllerRef;
typedef struct PosEngine* PosEngineRef;
typedef struct PosMessenger* PosMessengerRef;
typedef struct PosRegistrar* PosRegistrarRef;
typedef struct PosReply* PosReplyRef;

/* What the engine is started from: paths relative to the program's folder. */
typedef struct
{
    const wchar_t* assets_path;
    const wchar_t* icu_data_path;
    const wchar_t* aot_library_path;
    const char* entry_point; /* NULL: the library's default */
    const char** entrypoint_argv;
    int entrypoint_argc;
} PosEngineProject;

/* A message arriving on a channel; answer it once with PosMessengerSendResponse (an empty answer is
 * "not implemented"). */
typedef void (*PosMessageCallback)(PosMessengerRef messenger, const uint8_t* message, size_t size, PosReplyRef reply,
                                   void* user_data);

/* An engine on the project and a view of width × height physical pixels; NULL when the engine cannot
 * start (missing application library, ICU data or assets). */
POS_ENGINE_API PosViewControllerRef PosViewControllerCreate(int width, int height, const PosEngineProject* project);
POS_ENGINE_API void PosViewControllerDestroy(PosViewControllerRef controller);
POS_ENGINE_API PosEngineRef PosViewControllerGetEngine(PosViewControllerRef controller);
/* The view's native window, to attach as the top-level window's child content. */
POS_ENGINE_API HWND PosViewControllerGetWindow(PosViewControllerRef controller);
/* Offers a top-level window message; true when the engine handled it, with its result. */
POS_ENGINE_API BOOL PosViewControllerHandleTopLevelMessage(PosViewControllerRef controller, HWND window, UINT message,
                                                           WPARAM wparam, LPARAM lparam, LRESULT* result);

POS_ENGINE_API void PosEngineReloadSystemFonts(PosEngineRef engine);
POS_ENGINE_API PosMessengerRef PosEngineGetMessenger(PosEngineRef engine);
/* The registrar handed to a plugin's registration entry point; NULL while the engine is not running. */
POS_ENGINE_API PosRegistrarRef PosEngineGetRegistrarForPlugin(PosEngineRef engine, const char* plugin_name);
POS_ENGINE_API PosMessengerRef PosRegistrarGetMessenger(PosRegistrarRef registrar);

/* Runner -> app on a channel; the reply, if any, is dropped. */
POS_ENGINE_API BOOL PosMessengerSend(PosMessengerRef messenger, const char* channel, const uint8_t* message,
                                     size_t size);
/* The runner's (or a plugin's) side of a channel; NULL removes it. */
POS_ENGINE_API void PosMessengerSetCallback(PosMessengerRef messenger, const char* channel, PosMessageCallback callback,
                                            void* user_data);
POS_ENGINE_API void PosMessengerSendResponse(PosMessengerRef messenger, PosReplyRef reply, const uint8_t* data,
                                             size_t size);

/* The DPI of a monitor (96 = 100 %). */
POS_ENGINE_API UINT PosDesktopGetDpiForMonitor(HMONITOR monitor);
/* Makes the engine's output follow a console created after it started. */
POS_ENGINE_API void PosDesktopResyncOutputStreams(void);

/* What the engine hands the application library (data\app.so) when it starts it: its side of the
 * channels. The library exports `PosAppStart(const PosAppHost*)` and answers TRUE when it started. */
typedef void (*PosAppMessageHandler)(const char* channel, const uint8_t* message, size_t size, PosReplyRef reply,
                                     void* user_data);
typedef struct
{
    void* engine;
    void (*set_handler)(void* engine, const char* channel, PosAppMessageHandler handler, void* user_data);
    void (*send_response)(void* engine, PosReplyRef reply, const uint8_t* data, size_t size);
    const char* const* argv;
    int argc;
} PosAppHost;
typedef BOOL (*PosAppStartFunction)(const PosAppHost* host);

#ifdef __cplusplus
}
#endif

#endif
