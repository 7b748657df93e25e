#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class WorkspaceBadgeController;

// The band above every shell page that names the workspace the user works in and marks it as an isolated
// cloud. Without a signed-in user it is hidden and takes no space.
class TenantWorkspaceBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 52;

    explicit TenantWorkspaceBadge(QWidget* parent = nullptr);

    QString workspaceName() const { return m_name; }
    // "Isolated Workspace • MED REP".
    QString subtitle() const { return m_subtitle; }
    QString tagText() const { return m_tag; }

    QSize sizeHint() const override { return {400, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::shared_ptr<WorkspaceBadgeController> m_controller;
    QString m_name;
    QString m_subtitle;
    QString m_tag;
};
