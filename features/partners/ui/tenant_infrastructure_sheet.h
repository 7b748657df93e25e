#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class ListTile;

// The builder's menu: hire, create a department and, for a hospital, generate a ward. Each entry closes this
// sheet first, then runs its action (which opens the next sheet).
class TenantInfrastructureSheet : public QWidget {
    Q_OBJECT
  public:
    struct Actions {
        std::function<void()> hire;
        std::function<void()> department;
        std::function<void()> ward;  // left empty for a clinic: no ward entry
    };

    explicit TenantInfrastructureSheet(Actions actions, QWidget* parent = nullptr);

    QList<ListTile*> entries() const { return m_entries; }

  private:
    ListTile* addEntry(const QString& objectName, const QString& icon, const QColor& color,
                       std::function<void()> action);

    Actions m_actions;
    QLabel* m_title;
    QList<ListTile*> m_entries;
};
