#include "core/theme/root_content.h"

namespace {

RootContentFactory& slot() {
    static RootContentFactory factory;
    return factory;
}

}  // namespace

void installRootContent(RootContentFactory factory) { slot() = std::move(factory); }

QWidget* createRootContent(QWidget* parent) { return slot() ? slot()(parent) : nullptr; }
