#include "platform/plugins/file_open_dialog/qt_file_open_dialog.h"
#include "platform/plugins/image_picker/qt_image_picker.h"
#include "platform/plugins/native_plugins.h"
#include "platform/plugins/registrar_window.h"

#include <memory>

// The image picker rides on this plug-in: without a camera it falls back on the same dialog.
void registerFileOpenDialogPlugin(KestrelPluginRegistrarRef registrar) {
    QPointer<QWidget> view = viewWidgetOf(registrar);
    FileOpenDialog::install(
        std::make_shared<QtFileOpenDialog>([view]() -> QWidget* { return view ? view->window() : nullptr; }));
    ImagePicker::install(std::make_shared<QtImagePicker>());
}
