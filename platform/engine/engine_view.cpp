/*
 * Keeps at most one root widget in a margin-free layout; a replaced root leaves the layout at once
 * and is deleted later, on the event loop.
 */
#include "platform/engine/engine_view.h"

#include <QVBoxLayout>

EngineView::EngineView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void EngineView::setRootView(QWidget* root) {
    if (root == m_root) return;
    if (m_root) {
        layout()->removeWidget(m_root);
        m_root->deleteLater();
    }
    m_root = root;
    if (!root) return;
    layout()->addWidget(root);
    root->show();
}
