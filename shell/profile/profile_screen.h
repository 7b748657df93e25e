#pragma once

#include "shell/profile/profile_controller.h"
#include "shell/profile/profile_form.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class FormField;
class NetworkImage;
class PrimaryAppBar;
class ProgressRing;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolButton;

// The page at "/profile/edit": personal data, the practice or facility the role carries, three images and the
// password, saved in one multipart PATCH of "profile/". Works from the user already signed in; fills its
// fields once.
class ProfileScreen : public Page {
    Q_OBJECT
public:
    explicit ProfileScreen(QWidget* parent = nullptr);
    ~ProfileScreen() override;

    // The save button's action.
    QCoro::Task<void> save();
    // The platform's file dialog for one image; none when cancelled.
    static QCoro::Task<std::optional<QString>> pickImage();

    // The role the page decides its sections by ("PATIENT" with no user), and those sections.
    QString role() const { return m_role; }
    ProfileSections sections() const { return m_sections; }
    ProfileFormValues formValues() const;
    const std::shared_ptr<ProfileController>& controller() const { return m_controller; }

    // For tests and the brand swatches.
    QLineEdit* field(const QString& objectName) const;
    QPlainTextEdit* textArea(const QString& objectName) const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* stampButton() const { return m_stamp; }
    QPushButton* logoButton() const { return m_logo; }
    QWidget* environmentSection() const { return m_environment; }
    const std::vector<QPushButton*>& swatches() const { return m_swatches; }
    QString brandColor() const { return m_brandColor; }
    QString displayName() const;
    QString roleChipText() const;

protected:
    void retranslate() override;

private:
    void buildForm(QWidget* form);
    QWidget* buildEnvironment(QWidget* parent);
    void prefill();
    void refreshHeader();
    void refreshImages();
    void onProfileState(const ProfileState& previous, const ProfileState& current);
    QCoro::Task<void> pick(std::optional<QString>* target);
    void setBrandColor(const QString& color);

    std::shared_ptr<ProfileController> m_controller;
    std::optional<StateMessageWatch> m_messages;
    QString m_role;
    ProfileSections m_sections;
    bool m_prefilled = false;
    bool m_hidePassword = true;
    bool m_hideNewPasswords = true;
    QString m_brandColor = QStringLiteral("#0A5C8E");
    std::optional<QString> m_pictureFile;
    std::optional<QString> m_stampFile;
    std::optional<QString> m_logoFile;

    PrimaryAppBar* m_bar = nullptr;
    QTabBar* m_tabs = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_avatar = nullptr;
    QLabel* m_avatarFallback = nullptr;
    QLabel* m_avatarPicked = nullptr;
    NetworkImage* m_avatarNetwork = nullptr;
    QToolButton* m_camera = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_roleChip = nullptr;
    QLabel* m_headings[3] = {nullptr, nullptr, nullptr};
    QWidget* m_sectionsWidgets[3] = {nullptr, nullptr, nullptr};
    QWidget* m_environment = nullptr;
    std::vector<std::pair<FormField*, std::pair<const char*, const char*>>> m_labels;
    QPushButton* m_stamp = nullptr;
    QPushButton* m_logo = nullptr;
    QLabel* m_brandHeading = nullptr;
    std::vector<QPushButton*> m_swatches;
    QToolButton* m_eyeCurrent = nullptr;
    QToolButton* m_eyeNew = nullptr;
    QPushButton* m_save = nullptr;
    ProgressRing* m_spinner = nullptr;
};
