// A host that makes no application object of its own, as the Windows runner makes none: the engine has to make
// it. Arguments: the asset folder, the ICU data file and the application library, then the application's own.
// It shows the view on the first frame and ends when the application closes it, with exec's exit code.
#include "platform/engine/kestrel_engine.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void showOnFirstFrame(void* view) {
    if (QWidget* window = QWidget::find(static_cast<WId>(kestrelViewGetWindow(static_cast<KestrelViewRef>(view))))) {
        window->show();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    std::vector<std::wstring> paths;
    for (int i = 1; i <= 3; ++i) paths.push_back(QString::fromLocal8Bit(argv[i]).toStdWString());
    std::vector<const char*> arguments(argv + 4, argv + argc);

    KestrelEngineProperties properties{};
    properties.assetsPath = paths[0].c_str();
    properties.icuDataPath = paths[1].c_str();
    properties.appLibraryPath = paths[2].c_str();
    properties.entrypointArgc = static_cast<int>(arguments.size());
    properties.entrypointArgv = arguments.empty() ? nullptr : arguments.data();

    KestrelEngineRef engine = kestrelEngineCreate(&properties);
    if (!engine) return 3;
    KestrelViewControllerRef controller = kestrelViewControllerCreate(640, 480, engine);
    if (!controller) return 4;
    std::printf("probe: application made by the engine %d\n", QCoreApplication::instance() ? 1 : 0);
    std::fflush(stdout);
    KestrelViewRef view = kestrelViewControllerGetView(controller);
    kestrelEngineSetNextFrameCallback(kestrelViewControllerGetEngine(controller), &showOnFirstFrame, view);
    kestrelViewControllerForceRedraw(controller);
    const int code = QApplication::exec();
    kestrelViewControllerDestroy(controller);
    return code;
}
