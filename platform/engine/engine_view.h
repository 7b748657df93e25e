#pragma once

#include <QWidget>

// The engine's view: hosts the application's root view, filling it.
class EngineView : public QWidget {
    Q_OBJECT
  public:
    explicit EngineView(QWidget* parent = nullptr);
    void setRootView(QWidget* root);
    QWidget* rootView() const { return m_root; }

  private:
    QWidget* m_root = nullptr;
};
